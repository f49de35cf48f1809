// Questions about other programs' windows: a top-level window by its exact title, any window's
// size, whether a window manager runs, and the monitors a full-screen window should span. Every
// query survives windows that vanish while it runs: the errors they cause are trapped.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "shell/host.h"

namespace quorvel {

// A top-level window titled exactly `title`, or 0. Under a reparenting window manager the
// top-level windows sit inside its frames, so the search looks a few levels below the root.
Window FindTopLevelByTitle(Display* display, Window root, const std::string& title);

// The size of any window, named by its id; nothing when there is no such window (any more).
std::optional<ClientSize> ClientSizeOfWindow(Display* display, Window window);

// True when an EWMH window manager announces itself on the root window.
bool WindowManagerRunning(Display* display, Window root);

// The Xinerama monitors at the top, bottom, left and right edges of the screen, the four indices
// _NET_WM_FULLSCREEN_MONITORS takes; nothing with fewer than two monitors.
struct MonitorEdges {
  long top = 0;
  long bottom = 0;
  long left = 0;
  long right = 0;
};
std::optional<MonitorEdges> FullScreenMonitors(Display* display);

}  // namespace quorvel
