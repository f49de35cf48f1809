/*
 * Each rectangle the monitors leave bare becomes a black window paired with its own OnTopWindow,
 * which maps it and is then handed the events given to Follow, until Free or the next Show
 * destroys the window.
 */
#include "platform/x11/backdrop.h"

#include "platform/x11/screen_changes.h"
#include "shell/saver_monitors.h"

namespace quorvel {

Backdrop::Backdrop(Display* display, pid_t leader)
    : display_(display), root_(RootWindow(display, DefaultScreen(display))), leader_(leader) {}

void Backdrop::Show(const std::vector<PixelRect>& parts) {
  Free();
  const int screen = DefaultScreen(display_);
  const ClientSize size = ScreenSize(display_, screen);
  for (const PixelRect& strip : UncoveredStrips({0, 0, size.width, size.height}, parts)) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, screen);
    const Window window =
        XCreateWindow(display_, root_, strip.x, strip.y, static_cast<unsigned>(strip.width),
                      static_cast<unsigned>(strip.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWBackPixel, &attributes);
    auto on_top =
        std::make_unique<OnTopWindow>(display_, root_, leader_, OnTopWindow::Layer::Backdrop);
    on_top->Map(window);
    strips_.push_back({window, std::move(on_top)});
  }
  XFlush(display_);
}

bool Backdrop::Follow(const XEvent& event, bool& gave_way) {
  bool taken = false;
  // The call stands left of `|| taken`, so strips after one that took the event still see it;
  // swapped, the first true would skip the rest.
  for (Strip& strip : strips_) taken = strip.on_top->Follow(event, gave_way) || taken;
  return taken;
}

void Backdrop::Free() {
  for (const Strip& strip : strips_) XDestroyWindow(display_, strip.window);
  // Emptying the list keeps a later Free, or the one that opens Show, from destroying the same
  // window ids twice.
  strips_.clear();
}

}  // namespace quorvel
