// Black windows over what no monitor's maze covers (a strip between monitors the user declared,
// the corner that monitors of unequal heights leave): never the desktop or another window there.
// The leader keeps them, above every other window but below the monitors' windows. Where the
// monitors cover the whole screen, as usual, there are none: one window over the whole screen
// would be taken by a compositing manager for a full-screen one to show instead of all others.
#pragma once

#include <X11/Xlib.h>

#include <sys/types.h>

#include <memory>
#include <vector>

#include "engine/surface.h"
#include "platform/x11/on_top.h"

namespace quorvel {

class Backdrop {
 public:
  Backdrop(Display* display, pid_t leader);
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  // Covers what the monitors `parts` leave of the screen, replacing what it covered before; with
  // the monitors' windows mapped after it, they are above.
  void Show(const std::vector<PixelRect>& parts);
  // See OnTopWindow::Follow.
  bool Follow(const XEvent& event, bool& gave_way);
  // Frees the windows; call inside a trap, before the display closes.
  void Free();

 private:
  struct Strip {
    Window window;
    std::unique_ptr<OnTopWindow> on_top;
  };

  Display* display_;
  Window root_;
  pid_t leader_;
  std::vector<Strip> strips_;
};

}  // namespace quorvel
