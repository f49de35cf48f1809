#include "platform/x11/backdrop.h"

#include "platform/x11/screen_changes.h"

namespace quorvel {

Backdrop::Backdrop(Display* display, pid_t leader)
    : display_(display),
      root_(RootWindow(display, DefaultScreen(display))),
      on_top_(display, root_, leader, OnTopWindow::Layer::Backdrop) {}

void Backdrop::Show() {
  const int screen = DefaultScreen(display_);
  const ClientSize size = ScreenSize(display_, screen);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display_, screen);
  window_ = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(size.width),
                          static_cast<unsigned>(size.height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel, &attributes);
  on_top_.Map(window_);
}

void Backdrop::FollowScreenChange() {
  if (window_ == 0) return;
  const ClientSize size = ScreenSize(display_, DefaultScreen(display_));
  XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(size.width),
                    static_cast<unsigned>(size.height));
  XFlush(display_);
}

void Backdrop::Free() {
  if (window_ != 0) XDestroyWindow(display_, window_);
  window_ = 0;
}

}  // namespace quorvel
