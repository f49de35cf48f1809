#include "platform/gtk/gtk_dialog_views.h"

#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"
#include "platform/gtk/dialog_icon.h"
#include "platform/gtk/gtk_dialog_state.h"
#include "platform/gtk/gtk_keyboard.h"
#include "platform/gtk/gtk_recorded_actions.h"
#include "platform/gtk/gtk_widgets.h"
#include "shell/program_end.h"

namespace quorvel {
namespace {

constexpr int kMaxIterationsPerPump = 200;  // the toolkit's backlog is worked off over pumps
constexpr double kStepBeyondLast = 1.0;     // the adjustment's page of one value
constexpr int kEndOfText = -1;              // a cursor position past the last character

// Where a control stands on the client area: a frame's controls are placed from its corner.
template <typename Id>
std::pair<int, int> ClientOrigin(std::span<const ControlLayout<Id>> layout,
                                 const ControlLayout<Id>& c) {
  if (!c.container.has_value()) return {c.left, c.top};
  const auto& frame = layout[static_cast<std::size_t>(*c.container)];
  return {frame.left + c.left, frame.top + c.top};
}

}  // namespace

void GtkDialogViews::State::BuildOptions() {
  const auto layout = frmOptions::Layout();
  GtkWidget* fixed = nullptr;
  GtkWidget* window = NewDialogWindow(frmOptions::kFrame, dots_per_inch, &fixed);
  options.window = window;
  GSList* radio_group = nullptr;
  Binding* cancel = nullptr;
  Binding* default_button = nullptr;
  // In table order, which is also the tab order; a frame comes before the controls it holds, so
  // they lie above it.
  std::vector<GtkWidget*> tab_order;
  for (const auto& c : layout) {
    const auto index = static_cast<uint8_t>(c.id);
    Binding* b = Bind(Dialog::Options, index);
    const ControlState& state = options.model->State(c.id);
    GtkWidget* w = NewControlWidget(c.kind, state.text, c.centred, c.black_text, &radio_group);
    const auto [left, top] = ClientOrigin(layout, c);
    PlaceTwips(fixed, w, left, top, c.width, c.height, dots_per_inch);
    options.widgets[index] = w;
    tab_order.push_back(w);
    switch (c.kind) {
      case ControlKind::CheckBox:
      case ControlKind::OptionButton:
        g_signal_connect(w, "toggled", G_CALLBACK(OnToggled), b);
        break;
      case ControlKind::ScrollBar: {
        GtkAdjustment* adjustment =
            gtk_adjustment_new(state.value, state.min, state.max + kStepBeyondLast,
                               state.small_change, state.large_change, kStepBeyondLast);
        gtk_range_set_adjustment(GTK_RANGE(w), adjustment);
        MakeKeyboardScrollBar(w);
        options.adjustments[index] = adjustment;
        options.last_value[index] = state.value;
        g_signal_connect(adjustment, "value-changed", G_CALLBACK(OnBarValue), b);
        g_signal_connect(w, "button-press-event", G_CALLBACK(OnBarPress), b);
        g_signal_connect(w, "button-release-event", G_CALLBACK(OnBarRelease), b);
        break;
      }
      case ControlKind::TextBox:
        g_signal_connect(w, "changed", G_CALLBACK(OnTextChanged), b);
        g_signal_connect(w, "focus-out-event", G_CALLBACK(OnFocusOut), b);
        break;
      case ControlKind::Button:
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), b);
        if (c.is_cancel) cancel = b;
        if (c.is_default) default_button = b;
        break;
      default:
        break;
    }
  }
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete),
                   Bind(Dialog::Options, static_cast<uint8_t>(OptionsControl::cmdCancel)));
  ConnectKeys(window, cancel, default_button);
  ConnectTabOrder(window, std::move(tab_order));
  SyncOptions();

  // The last step of Load: centred on the screen (the primary monitor, so that the dialog never
  // straddles two), by its client size.
  GdkRectangle monitor{};
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  if (primary == nullptr) primary = gdk_display_get_monitor(display, 0);
  if (primary != nullptr) gdk_monitor_get_geometry(primary, &monitor);
  const ScreenPoint at = CentredPosition(
      monitor.width, monitor.height, TwipsToPixels(frmOptions::kFrame.client_width, dots_per_inch),
      TwipsToPixels(frmOptions::kFrame.client_height, dots_per_inch));
  gtk_window_move(GTK_WINDOW(window), monitor.x + at.x, monitor.y + at.y);
  gtk_widget_show_all(window);
}

void GtkDialogViews::State::SyncOptions() {
  syncing = true;
  for (const auto& c : frmOptions::Layout()) {
    const auto index = static_cast<std::size_t>(c.id);
    GtkWidget* w = options.widgets[index];
    const ControlState& state = options.model->State(c.id);
    gtk_widget_set_sensitive(w, state.enabled ? TRUE : FALSE);
    switch (c.kind) {
      case ControlKind::CheckBox:
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), state.checked ? TRUE : FALSE);
        break;
      case ControlKind::OptionButton:
        if (state.selected) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), TRUE);
        break;
      case ControlKind::ScrollBar: {
        GtkAdjustment* adjustment = options.adjustments[index];
        options.last_value[index] = state.value;
        if (std::lround(gtk_adjustment_get_value(adjustment)) != state.value) {
          gtk_adjustment_set_value(adjustment, state.value);
        }
        break;
      }
      case ControlKind::TextBox:
        if (state.text != gtk_entry_get_text(GTK_ENTRY(w))) {
          gtk_entry_set_text(GTK_ENTRY(w), state.text.c_str());
          gtk_editable_set_position(GTK_EDITABLE(w), kEndOfText);  // typing goes on after it
        }
        break;
      default:
        break;
    }
  }
  syncing = false;
}

void GtkDialogViews::State::BuildAbout() {
  // On Linux the screen locker owns the password, so the box does not promise the saver's own.
  about.model = std::make_unique<frmAbout>(SaverPasswords::None);
  const frmAbout& model = *about.model;
  const auto layout = frmAbout::Layout();
  GtkWidget* fixed = nullptr;
  GtkWidget* window = NewDialogWindow(frmAbout::kFrame, dots_per_inch, &fixed);
  about.window = window;
  gtk_window_set_title(GTK_WINDOW(window), model.Caption().c_str());
  GtkWidget* lines = NewLinesWidget(frmAbout::Lines(), dots_per_inch);
  PlaceTwips(fixed, lines, 0, 0, frmAbout::kFrame.client_width, frmAbout::kFrame.client_height,
             dots_per_inch);
  Binding* cancel = nullptr;
  Binding* default_button = nullptr;
  for (const auto& c : layout) {
    const auto index = static_cast<uint8_t>(c.id);
    const auto [left, top] = ClientOrigin(layout, c);
    if (c.kind == ControlKind::Picture) {
      // The picture box sizes itself to its picture.
      gtk_fixed_put(GTK_FIXED(fixed), NewPictureWidget(model.Picture()),
                    TwipsToPixels(left, dots_per_inch), TwipsToPixels(top, dots_per_inch));
      continue;
    }
    GSList* no_group = nullptr;
    GtkWidget* w = NewControlWidget(c.kind, model.Text(c.id), c.centred, c.black_text, &no_group);
    PlaceTwips(fixed, w, left, top, c.width, c.height, dots_per_inch);
    if (c.kind == ControlKind::Label && IsMultiLine(c.height)) {
      SetWrappedText(w, model.Text(c.id), TwipsToPixels(c.width, dots_per_inch));
    }
    if (c.kind == ControlKind::Button) {
      Binding* b = Bind(Dialog::About, index);
      g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), b);
      if (c.is_cancel) cancel = b;
      if (c.is_default) default_button = b;
      if (c.is_default) gtk_widget_grab_focus(w);
    }
  }
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete),
                   Bind(Dialog::About, static_cast<uint8_t>(AboutControl::cmdOK)));
  ConnectKeys(window, cancel, default_button);
  // Modal over the options dialog: it takes no input until the box closes.
  gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(options.window));
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_widget_show_all(window);
}

void GtkDialogViews::State::CloseAbout() {
  if (about.window != nullptr) gtk_widget_destroy(about.window);
  about.window = nullptr;
  about.model.reset();
}

// Modal over the options dialog, which stays open with the user's values behind it.
void GtkDialogViews::State::ShowSaveFailure() {
  // A file name need not be UTF-8; the label only takes UTF-8.
  gchar* text = g_utf8_make_valid(options.model->SaveFailure().c_str(), -1);
  GtkWidget* box = gtk_message_dialog_new(
      GTK_WINDOW(options.window),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text);
  g_free(text);
  gtk_window_set_title(GTK_WINDOW(box), std::string(frmOptions::kSaveFailureTitle).c_str());
  g_signal_connect(box, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show_all(box);
}

void GtkDialogViews::State::DestroyAll() {
  CloseAbout();
  if (options.window != nullptr) gtk_widget_destroy(options.window);
  options.window = nullptr;
  // Let the windows disappear before the process goes.
  gdk_display_flush(gdk_display_get_default());
}

void GtkDialogViews::State::Follow(Dialog dialog, DialogOutcome outcome) {
  switch (outcome) {
    case DialogOutcome::Stay:
      break;
    case DialogOutcome::ShowAbout:
      if (about.window == nullptr) BuildAbout();
      break;
    case DialogOutcome::ShowSaveFailure:
      ShowSaveFailure();
      break;
    case DialogOutcome::CloseDialog:
      if (dialog == Dialog::About) {
        CloseAbout();
      } else {
        DestroyAll();
      }
      break;
    case DialogOutcome::EndProgram:
      DestroyAll();
      EndProgram();
  }
}

void GtkDialogViews::State::Handle(const Recorded& r) {
  if (r.dialog == Dialog::About) {
    if (about.model == nullptr) return;  // an action queued just before the box closed
    const auto control = static_cast<AboutControl>(r.control);
    if (r.action == Action::Click) Follow(Dialog::About, about.model->Click(control));
    if (r.action == Action::Close) Follow(Dialog::About, about.model->QueryUnload());
    return;
  }
  if (options.window == nullptr) return;
  frmOptions& model = *options.model;
  const auto control = static_cast<OptionsControl>(r.control);
  switch (r.action) {
    case Action::Scroll:
      model.Scroll(control, r.value);
      break;
    case Action::Change:
      model.Change(control, r.value);
      break;
    case Action::SetText:
      model.SetText(control, r.text);
      break;
    case Action::Validate:
      model.Validate(control);
      break;
    case Action::SetChecked:
      model.SetChecked(control, r.flag);
      break;
    case Action::Select:
      model.Select(control);
      break;
    case Action::Click:
      Follow(Dialog::Options, model.Click(control));
      break;
    case Action::Close:
      Follow(Dialog::Options, model.QueryUnload());
      break;
  }
}

GtkDialogViews::GtkDialogViews() : state_(std::make_unique<State>()) {}

GtkDialogViews::~GtkDialogViews() {
  if (state_->toolkit_ready) state_->DestroyAll();
}

void GtkDialogViews::ShowOptions(frmOptions& dialog) {
  State& s = *state_;
  if (!s.toolkit_tried) {
    s.toolkit_tried = true;
    s.toolkit_ready = gtk_init_check(nullptr, nullptr) != FALSE;
    if (s.toolkit_ready) {
      // A click in a bar's track pages, as the design's scroll bars do, instead of jumping there.
      g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", FALSE, nullptr);
      s.dots_per_inch = DialogDotsPerInch();
      SetDialogIcon();
    }
  }
  if (!s.toolkit_ready) {
    // Without the toolkit there is no dialog to show: the run fails at the next pump.
    std::fputs("quorvel: cannot start GTK to show the options dialog\n", stderr);
    s.toolkit_failed = true;
    return;
  }
  s.options.model = &dialog;
  s.BuildOptions();
}

bool GtkDialogViews::Active() const {
  return state_->options.window != nullptr || state_->toolkit_failed;
}

void GtkDialogViews::Iterate() {
  if (!state_->toolkit_ready) return;
  for (int i = 0; i < kMaxIterationsPerPump && gtk_events_pending(); ++i) {
    gtk_main_iteration_do(FALSE);
  }
}

void GtkDialogViews::Deliver() {
  State& s = *state_;
  // The dialog is all this run was for: without it the program fails, after its message.
  if (s.toolkit_failed) std::exit(EXIT_FAILURE);
  if (s.queue.empty()) return;
  while (!s.queue.empty()) {
    const Recorded r = std::move(s.queue.front());
    s.queue.pop_front();
    s.Handle(r);
  }
  // Once the model has seen every recorded action: a widget refreshed from a state the toolkit
  // has already moved past (a text box two keystrokes ahead) would lose the user's typing.
  if (s.options.window != nullptr) s.SyncOptions();
}

}  // namespace quorvel
