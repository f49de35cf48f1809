/*
 * Decides whether an X event is input and which SaverInput it carries. Read looks for a close
 * request first, then goes by the window's kind, handing windowed events to ReadWindowed. The
 * reader's only state is two atoms interned at construction.
 */
#include "platform/x11/x11_input.h"

#include "platform/x11/windowed_window.h"

namespace quorvel {
namespace {

// With no argument the event is consumed but yields no input, unlike a default XInput, which
// leaves it untaken.
XInput Taken(std::optional<SaverInput> input = std::nullopt) {
  return XInput{true, input};
}

}  // namespace

XInputReader::XInputReader(Display* display)
    : wm_protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      wm_delete_window_(XInternAtom(display, "WM_DELETE_WINDOW", False)) {}

XInput XInputReader::Read(const XEvent& event, Window window, WindowKind kind,
                          Window input_window) const {
  // Comes before the kind checks so that a close request counts for every kind, Given included.
  if (event.type == ClientMessage) {
    if (event.xclient.window == window && event.xclient.message_type == wm_protocols_ &&
        static_cast<Atom>(event.xclient.data.l[0]) == wm_delete_window_) {
      return Taken(SaverInput::Close);
    }
    return {};
  }
  if (kind == WindowKind::Windowed) return ReadWindowed(event, window);
  // xscreensaver keeps the input and the pointer of the window it made.
  if (kind == WindowKind::Given) return {};
  switch (event.type) {
    case KeyPress:
      // A key reported to another window is still taken, just without an input.
      return event.xkey.window == input_window ? Taken(SaverInput::KeyDown) : Taken();
    case ButtonPress:
      return event.xbutton.window == input_window ? Taken(SaverInput::Click) : Taken();
    case MotionNotify:
      return event.xmotion.window == input_window ? Taken(SaverInput::MouseMove) : Taken();
    default:
      return {};
  }
}

XInput XInputReader::ReadWindowed(const XEvent& event, Window window) const {
  switch (event.type) {
    case KeyPress:
      if (event.xkey.window == window && IsWindowedCloseKey(event.xkey)) {
        return Taken(SaverInput::Close);
      }
      return Taken();
    case ButtonPress:
    case MotionNotify:
    case MapNotify:
      // Neither the mouse nor other keys end a window among others, nor does it take the focus.
      return Taken();
    // Other events, such as Expose, stay untaken.
    default:
      return {};
  }
}

}  // namespace quorvel
