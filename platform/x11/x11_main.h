// The Linux program on an X display: the connection, and the program's whole life on it.
#pragma once

#include "platform/linux/launch_args.h"
#include "settings/store.h"

namespace quorvel {

// Runs the program on the display DISPLAY names; the exit status, unless a close signal ended
// the run: the process then dies by it. Without a display, one line that says why and status 1.
int RunOnX11(const LaunchArgs& launch, SettingsStore& store);

}  // namespace quorvel
