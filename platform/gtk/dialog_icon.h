// Quorvel's icon on the GTK dialogs, kept apart from the Xlib headers, whose macros clash with
// the dialogs' names.
#pragma once

namespace quorvel {

// Every GTK window made afterwards carries the icon; needs an initialised GTK.
void SetDialogIcon();

}  // namespace quorvel
