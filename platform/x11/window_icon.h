// Quorvel's icon on its own X windows: the _NET_WM_ICON property that window managers, task bars
// and window switchers show.
#pragma once

#include <X11/Xlib.h>

namespace quorvel {

void SetWindowIcon(Display* display, Window window);

}  // namespace quorvel
