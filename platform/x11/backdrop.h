// The black window under the full-screen saver's monitors, over the whole screen: what no
// monitor's maze covers (a strip between monitors the user declared, a gap between outputs) is
// black, never the desktop or another window. The leader keeps it, above every other window but
// below the monitors' windows.
#pragma once

#include <X11/Xlib.h>

#include <sys/types.h>

#include <optional>

#include "platform/x11/on_top.h"

namespace quorvel {

class Backdrop {
 public:
  Backdrop(Display* display, pid_t leader);
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  // Covers the screen; with the monitors' windows mapped after it, they are above.
  void Show();
  // Follows the screen's new extent.
  void FollowScreenChange();
  // See OnTopWindow::Follow.
  bool Follow(const XEvent& event, bool& gave_way) { return on_top_.Follow(event, gave_way); }
  // Frees the window; call inside a trap, before the display closes.
  void Free();

 private:
  Display* display_;
  Window root_;
  Window window_ = 0;
  OnTopWindow on_top_;
};

}  // namespace quorvel
