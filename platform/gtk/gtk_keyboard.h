// The options dialog by keyboard, as on Windows: Tab and Shift+Tab move through the controls in
// the order of the dialog's control table (GTK would order them by position), a group of option
// buttons being one stop at its selected button; a focused scroll bar moves with the arrow keys,
// Page Up, Page Down, Home and End.
#pragma once

#include <gtk/gtk.h>

#include <vector>

namespace quorvel {

// Tab and Shift+Tab in the window move the focus along `order` (widgets that cannot take the
// focus just now are passed over), and the first stop takes the focus when the window is shown.
void ConnectTabOrder(GtkWidget* window, std::vector<GtkWidget*> order);

// The scroll bar takes the focus and answers the keys.
void MakeKeyboardScrollBar(GtkWidget* scrollbar);

}  // namespace quorvel
