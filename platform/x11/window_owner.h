// Who owns one of Quorvel's X windows: _NET_WM_PID and WM_CLIENT_MACHINE, with which window
// managers and tools (xprop, xkill, a task manager) find the process behind a window, even one
// that stops answering.
#pragma once

#include <X11/Xlib.h>

namespace quorvel {

void SetWindowOwner(Display* display, Window window);

}  // namespace quorvel
