// The saver's input from X events: a key, a click or a pointer move on the saver's own window,
// and the window manager's close request, each one SaverInput. The windowed mode ends only on its
// close keys and close box; a window xscreensaver owns keeps its input to itself.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "shell/backend.h"
#include "shell/host.h"

namespace quorvel {

struct XInput {
  // The event is input (perhaps one the window's kind ignores): nothing else looks at it.
  bool taken = false;
  std::optional<SaverInput> input;
};

class XInputReader {
 public:
  explicit XInputReader(Display* display);

  // The protocol the saver's own windows take part in, so that a close box sends a request.
  Atom DeleteWindowAtom() const { return wm_delete_window_; }
  // What `event` means as input of the saver's `window`, shown as `kind` wants. A full-screen
  // window's keys, clicks and moves are those reported to `input_window`: the window itself, or
  // the root window where the leader grabbed the input for every monitor.
  XInput Read(const XEvent& event, Window window, WindowKind kind, Window input_window) const;

 private:
  XInput ReadWindowed(const XEvent& event, Window window) const;

  Atom wm_protocols_;
  Atom wm_delete_window_;
};

}  // namespace quorvel
