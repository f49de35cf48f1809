// The screen the saver covers: its size, and RandR's news that monitors came, went or changed
// mode or place (the server sends it for every change of an output's CRTC), after which the
// saver in parts looks at its monitors again.
#pragma once

#include <X11/Xlib.h>

#include "shell/host.h"

namespace quorvel {

// The screen's full extent, as the server reports it now.
ClientSize ScreenSize(Display* display, int screen);

class ScreenChanges {
 public:
  // Asks RandR for the root window's screen changes; without RandR the size is not followed.
  void Watch(Display* display, Window root);
  // True for RandR's screen change, which it takes in: ScreenSize answers with the new extent.
  bool Take(XEvent& event) const;

 private:
  int event_base_ = -1;  // -1: not watched
};

}  // namespace quorvel
