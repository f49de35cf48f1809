// The X11 host for programs other than the saver's own entry point (the benchmarks), without
// Xlib in their includes.
#pragma once

#include <memory>

#include "shell/dialog_views.h"
#include "platform/linux/launch_args.h"
#include "shell/host.h"

namespace quorvel {

// The host on the display DISPLAY names; nothing when that display cannot be opened.
std::unique_ptr<Host> OpenX11Host(const LaunchArgs& launch, DialogViews& dialogs);

}  // namespace quorvel
