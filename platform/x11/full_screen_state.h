// How the saver's own full-screen window asks to be shown above everything: without decorations,
// in the window manager's full-screen state across every monitor, or, with no window manager to
// keep it there, as an override-redirect window.
#pragma once

#include <X11/Xlib.h>

namespace quorvel {

// Asks the window manager, before the window is mapped, for no title bar or border.
void SetUndecorated(Display* display, Window window);

// Maps the window raised, full screen over the whole screen.
void MapFullScreen(Display* display, Window root, Window window);

}  // namespace quorvel
