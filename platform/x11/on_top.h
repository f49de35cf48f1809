// The full-screen saver's windows above every other window, under any window manager or none, and
// out of a locker's way. Each is an override-redirect window, which no window manager moves,
// decorates or stacks, marked as one of this saver's (the leader's process id, and whether it
// shows a monitor's maze or the black backdrop under them). A window keeps its place on top
// itself: whenever another window ends up above it (the server says the window is obscured, or a
// window of the root's is mapped or restacked), it goes back on top. A foreign override-redirect
// window mapped over the whole of it is a locker's (or another saver's): the window then gives way
// instead, and its saver ends.
#pragma once

#include <X11/Xlib.h>

#include <sys/types.h>

namespace quorvel {

class OnTopWindow {
 public:
  // What the window shows: a monitor's maze stays above everything else, its saver's backdrop
  // too, but below the saver's monitors.
  enum class Layer { Monitor, Backdrop };

  OnTopWindow(Display* display, Window root, pid_t leader, Layer layer)
      : display_(display), root_(root), leader_(leader), layer_(layer) {}

  // Marks `window` (created, not mapped), makes it override-redirect and maps it raised; watches
  // what could cover it from then on.
  void Map(Window window);
  // An event about the window or the root's children, which it takes in (true) or leaves. Sets
  // `gave_way` when a locker's window now covers it.
  bool Follow(const XEvent& event, bool& gave_way);

 private:
  // Goes back on top when a window it must stay above is above it.
  void Restack();
  // A foreign override-redirect window covering the whole of this one.
  bool CoveredBy(Window other);
  // The window is one of this saver's, and one this one needn't stay above.
  bool Mine(Window other, bool* monitor) const;

  Display* display_;
  Window root_;
  pid_t leader_;
  Layer layer_;
  Window window_ = 0;
  bool gave_way_ = false;
};

}  // namespace quorvel
