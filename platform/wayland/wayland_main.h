// The Linux program on a Wayland compositor: the connection, and the program's whole life on it.
#pragma once

#include <wayland-client.h>

#include "platform/wayland/wayland_backend.h"
#include "settings/store.h"

namespace quorvel {

// The session's compositor (WAYLAND_DISPLAY), or null when none answers.
wl_display* ConnectWayland();

// Runs the program on the connection, which it closes; the exit status, unless a close signal
// ended the run: the process then dies by it. The full-screen saver is a process per output: this
// one (the leader, holding the saver's claim) shows the first output and starts a part for each
// further one, follows the outputs as they come, change and go, ends every part when any part
// ends, and leaves none running when it ends. A preview has no window to live in (no client can
// reach another's windows) and ends at once, successfully. A compositor that goes away while the
// program runs ends it with status 1 and one line on stderr.
int RunOnWayland(wl_display* display, const WaylandLaunch& launch, SettingsStore& store);

}  // namespace quorvel
