// The windowed mode's own window: an ordinary decorated, resizable top-level window titled
// "Quorvel", placed as --geometry says, that only Escape, q and its close box end.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/linux/run_options.h"
#include "shell/host.h"

namespace quorvel {

// The window's size: the geometry's, or a comfortable part of the screen without one.
ClientSize WindowedSize(Display* display, int screen,
                        const std::optional<WindowGeometry>& geometry);

// The geometry's place on the screen, negative offsets counted from the right and bottom edges.
std::optional<XPoint> WindowedPosition(Display* display, int screen,
                                       const std::optional<WindowGeometry>& geometry);

// Tells the window manager the size and place the user asked for.
void SetWindowedHints(Display* display, Window window, ClientSize size,
                      const std::optional<XPoint>& position);

// True for the keys that end the windowed mode: Escape and the q key, shifted or not.
bool IsWindowedCloseKey(XKeyEvent key);

}  // namespace quorvel
