// quorvel-test-window W H NAME: a plain top-level window with no children and a black
// background, for the integration tests to hand to the saver as xscreensaver's window or as a
// preview's parent. It prints its id, then lives until it is killed; the tests resize it.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kArguments = 4;
constexpr int kPlace = 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc != kArguments) {
    std::fprintf(stderr, "usage: quorvel-test-window W H NAME\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(
      display, RootWindow(display, screen), kPlace, kPlace,
      static_cast<unsigned>(std::atoi(argv[1])), static_cast<unsigned>(std::atoi(argv[2])), 0,
      BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, argv[3]);
  XMapWindow(display, window);
  XFlush(display);
  std::printf("%lu\n", window);
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
