#include "platform/gtk/gtk_keyboard.h"

#include <algorithm>

namespace quorvel {
namespace {

struct TabOrder {
  std::vector<GtkWidget*> order;
};

bool IsStop(GtkWidget* widget) {
  if (!gtk_widget_get_can_focus(widget) || !gtk_widget_is_sensitive(widget) ||
      !gtk_widget_get_visible(widget)) {
    return false;
  }
  // Of a group of option buttons only the selected one is a stop; the arrow keys move inside.
  if (GTK_IS_RADIO_BUTTON(widget)) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) != FALSE;
  }
  return true;
}

void MoveFocus(GtkWidget* window, const TabOrder& tabs, bool backwards, bool from_outside) {
  const auto& order = tabs.order;
  if (order.empty()) return;
  GtkWidget* focus = from_outside ? nullptr : gtk_window_get_focus(GTK_WINDOW(window));
  const auto found = std::find(order.begin(), order.end(), focus);
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  // From outside the order, Tab starts at the first stop and Shift+Tab at the last.
  std::ptrdiff_t at = found != order.end() ? found - order.begin() : (backwards ? count : -1);
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    at = (at + (backwards ? count - 1 : 1)) % count;
    GtkWidget* candidate = order[static_cast<std::size_t>(at)];
    if (IsStop(candidate)) {
      gtk_widget_grab_focus(candidate);
      return;
    }
  }
}

gboolean OnTabKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab;
  const bool back_tab = event->keyval == GDK_KEY_ISO_Left_Tab;
  if ((!tab && !back_tab) || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) {
    return FALSE;
  }
  MoveFocus(window, *static_cast<const TabOrder*>(data),
            back_tab || (event->state & GDK_SHIFT_MASK) != 0, false);
  return TRUE;
}

void OnShown(GtkWidget* window, gpointer data) {
  // Whatever GTK chose by position, the first control of the table starts with the focus.
  MoveFocus(window, *static_cast<const TabOrder*>(data), false, true);
}

void FreeTabOrder(gpointer data, GClosure*) {
  delete static_cast<TabOrder*>(data);
}

gboolean OnScrollBarKey(GtkWidget* scrollbar, GdkEventKey* event, gpointer) {
  GtkScrollType scroll = GTK_SCROLL_NONE;
  switch (event->keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      scroll = GTK_SCROLL_STEP_BACKWARD;
      break;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      scroll = GTK_SCROLL_STEP_FORWARD;
      break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      scroll = GTK_SCROLL_PAGE_BACKWARD;
      break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      scroll = GTK_SCROLL_PAGE_FORWARD;
      break;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      scroll = GTK_SCROLL_START;
      break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      scroll = GTK_SCROLL_END;
      break;
    default:
      return FALSE;
  }
  // The range's own move keeps the value inside the adjustment and reports it as a change.
  g_signal_emit_by_name(scrollbar, "move-slider", scroll);
  return TRUE;
}

}  // namespace

void ConnectTabOrder(GtkWidget* window, std::vector<GtkWidget*> order) {
  auto* tabs = new TabOrder{std::move(order)};
  g_signal_connect_data(window, "key-press-event", G_CALLBACK(OnTabKey), tabs, FreeTabOrder,
                        GConnectFlags{});
  g_signal_connect(window, "show", G_CALLBACK(OnShown), tabs);
}

void MakeKeyboardScrollBar(GtkWidget* scrollbar) {
  gtk_widget_set_can_focus(scrollbar, TRUE);
  g_signal_connect(scrollbar, "key-press-event", G_CALLBACK(OnScrollBarKey), nullptr);
}

}  // namespace quorvel
