// Questions about other programs' windows: a top-level window by its exact title, and any
// window's size. Every query survives windows that vanish while it runs: the errors they cause
// are trapped.
#pragma once

#include <X11/Xlib.h>

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "shell/host.h"

namespace quorvel {

// A top-level window titled exactly `title`, or 0. Under a reparenting window manager the
// top-level windows sit inside its frames, so the search looks a few levels below the root.
// Windows whose _NET_WM_PID `skip_owner` accepts are passed over.
Window FindTopLevelByTitle(Display* display, Window root, const std::string& title,
                           const std::function<bool(pid_t)>& skip_owner);

// The size of any window, named by its id; nothing when there is no such window (any more).
std::optional<ClientSize> ClientSizeOfWindow(Display* display, Window window);

}  // namespace quorvel
