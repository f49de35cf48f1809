// The full-screen saver's hold on the keyboard and the pointer: active grabs of both, taken by
// the leader for every monitor's part, so that whatever window opens, maps or takes the focus
// meanwhile, no key, click or move reaches another client. Both grabs are on the root window,
// which stays viewable however monitors come and go, with owner_events off: every event is
// reported to the leader, relative to the root. The pointer grab shows the blank cursor.
#pragma once

#include <X11/Xlib.h>

namespace quorvel {

class InputGrab {
 public:
  // Makes the blank cursor on `display`, the connection that will hold the grabs.
  explicit InputGrab(Display* display);
  InputGrab(const InputGrab&) = delete;
  InputGrab& operator=(const InputGrab&) = delete;

  // Takes both grabs, trying again for about a second while another client holds one (a menu
  // open, a locker starting). False when they could not be had: nothing is held then.
  bool Take();
  // Takes the grabs again, as after a screen change; keeps what it can.
  void Renew();
  // Lets go of both, at once: a locker waiting for them gets them.
  void Release();
  // Lets go and frees the cursor; call before the display closes (which would let go as well).
  void Free();

  bool Held() const { return held_; }
  // The connection that holds the grabs.
  Display* display() const { return display_; }
  // The window the grabbed events are reported to.
  Window EventWindow() const { return root_; }

 private:
  bool TryOnce();

  Display* display_;
  Window root_;
  Cursor blank_cursor_ = 0;
  bool held_ = false;
};

}  // namespace quorvel
