// The dialog module's one exported function (the module is built with hidden symbols).
#include "platform/gtk/dialog_module.h"

#include <cstring>

#include "platform/gtk/gtk_dialog_views.h"
#include "quorvel_version.h"

extern "C" __attribute__((visibility("default"))) quorvel::DialogViews* quorvel_create_dialog_views(
    const char* version) {
  if (version == nullptr || std::strcmp(version, QUORVEL_VERSION_TEXT) != 0) return nullptr;
  return new quorvel::GtkDialogViews();
}
