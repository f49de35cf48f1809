// How the saver's own full-screen window asks to be shown above everything: without decorations,
// placed on its monitor and in the window manager's full-screen state there, or, with no window
// manager to keep it there, as an override-redirect window at its monitor's rectangle.
#pragma once

#include <X11/Xlib.h>

#include "engine/surface.h"

namespace quorvel {

// Asks the window manager, before the window is mapped, for no title bar or border.
void SetUndecorated(Display* display, Window window);

// Tells the window manager the window's place is `rect` as the user asked it, so that it is
// mapped on that monitor, whose whole area its full-screen state then covers.
void SetFullScreenPlace(Display* display, Window window, const PixelRect& rect);

// Maps the window raised, full screen over the monitor it was placed on.
void MapFullScreen(Display* display, Window root, Window window);

}  // namespace quorvel
