#include "platform/gtk/gtk_recorded_actions.h"

#include <cmath>
#include <utility>

namespace quorvel {
namespace {

using State = GtkDialogViews::State;
using Binding = GtkDialogViews::State::Binding;

Recorded Make(const Binding* b, Action action) {
  Recorded r;
  r.dialog = b->dialog;
  r.action = action;
  r.control = b->control;
  return r;
}

}  // namespace

// The callbacks below only record; none of them calls into a model.

void OnClicked(GtkButton*, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  b->state->Record(Make(b, Action::Click));
}

void OnToggled(GtkToggleButton* button, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  const bool active = gtk_toggle_button_get_active(button) != FALSE;
  if (GTK_IS_RADIO_BUTTON(button)) {
    // The button that lost the choice reports too; only the chosen one is an action.
    if (active) b->state->Record(Make(b, Action::Select));
    return;
  }
  Recorded r = Make(b, Action::SetChecked);
  r.flag = active;
  b->state->Record(std::move(r));
}

void OnTextChanged(GtkEditable* editable, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  Recorded r = Make(b, Action::SetText);
  r.text = gtk_entry_get_text(GTK_ENTRY(editable));
  b->state->Record(std::move(r));
}

gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  b->state->Record(Make(b, Action::Validate));
  return FALSE;
}

// A press on the slider starts a thumb drag, which lasts until the button is released; every
// other change of the bar (arrow buttons, the track, the keyboard) is a plain change.
gboolean OnBarPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  int start = 0;
  int end = 0;
  gtk_range_get_slider_range(GTK_RANGE(widget), &start, &end);
  const bool on_slider = event->button == GDK_BUTTON_PRIMARY && event->x >= start && event->x < end;
  b->state->options.dragging[b->control] = on_slider;
  return FALSE;
}

gboolean OnBarRelease(GtkWidget*, GdkEventButton*, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  b->state->options.dragging[b->control] = false;
  return FALSE;
}

void OnBarValue(GtkAdjustment* adjustment, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  State& s = *b->state;
  if (s.syncing) return;
  // GTK moves a bar in fractions (its arrows glide); the model's values are whole numbers.
  const auto value = static_cast<int16_t>(std::lround(gtk_adjustment_get_value(adjustment)));
  if (value == s.options.last_value[b->control]) return;
  s.options.last_value[b->control] = value;
  Recorded r = Make(b, s.options.dragging[b->control] ? Action::Scroll : Action::Change);
  r.value = value;
  s.Record(std::move(r));
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  const auto* b = static_cast<const Binding*>(data);
  b->state->Record(Make(b, Action::Close));
  return TRUE;  // the model decides; the window stays until the view closes it
}

namespace {

// Escape presses the cancel button and Enter the default one, wherever the focus is.
struct KeyButtons {
  Binding* cancel = nullptr;
  Binding* default_button = nullptr;
};

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  const auto* keys = static_cast<const KeyButtons*>(data);
  Binding* target = nullptr;
  if (event->keyval == GDK_KEY_Escape) target = keys->cancel;
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    target = keys->default_button;
  }
  if (target == nullptr) return FALSE;
  target->state->Record(Make(target, Action::Click));
  return TRUE;
}

void FreeKeyButtons(gpointer data, GClosure*) {
  delete static_cast<KeyButtons*>(data);
}

}  // namespace

void ConnectKeys(GtkWidget* window, Binding* cancel, Binding* default_button) {
  g_signal_connect_data(window, "key-press-event", G_CALLBACK(OnKey),
                        new KeyButtons{cancel, default_button}, FreeKeyButtons, GConnectFlags{});
}

}  // namespace quorvel
