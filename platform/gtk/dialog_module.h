// The dialog module: the GTK 3 dialog views in a shared object of their own, quorvel-dialogs.so,
// which a host loads (GtkDialogs does) only when it shows a dialog, so that a running saver never
// maps the toolkit. It exports one C function, the factory below.
#pragma once

#include "shell/dialog_views.h"

namespace quorvel {

constexpr const char* kDialogModuleFile = "quorvel-dialogs.so";
constexpr const char* kDialogFactoryName = "quorvel_create_dialog_views";

// The factory's type. The module holds its own copy of the dialog models, whose layout must be
// the program's: it makes the views only for the version it was built with and returns null for
// any other. The caller owns the views.
using DialogFactory = DialogViews* (*)(const char* version);

}  // namespace quorvel

extern "C" quorvel::DialogViews* quorvel_create_dialog_views(const char* version);
