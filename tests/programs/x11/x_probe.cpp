// quorvel-test-x-probe cursor | close WINDOW | watch WINDOW SECONDS | grab SECONDS | popup
// GEOMETRY: small X requests the contract and integration tests need and no command-line tool
// makes.
//   cursor        prints "hidden" when the cursor the server shows is fully transparent (the
//                 saver's blank cursor, or Wine's for a hidden one), else "visible"
//   close WINDOW  sends WINDOW the window manager's close request (WM_DELETE_WINDOW), as a close
//                 box does, without needing a window manager on the server
//   watch WINDOW SECONDS
//                 reads WINDOW's pixels back as fast as the server gives them for SECONDS and
//                 prints the milliseconds since the start at which they changed, one a line: how
//                 long each picture stood on screen
//   grab SECONDS  takes the keyboard and the pointer as another program might and prints
//                 "grabbed", holds them for SECONDS, then lets go; prints "held" (status 3) when
//                 another client holds either, which with 0 seconds asks who has the input
//   popup GEOMETRY
//                 maps an override-redirect window of WxH+X+Y in orange (255,128,1), as a
//                 notification does, and lives until it is killed
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long kAlphaMask = 0xff000000UL;

int PrintCursor(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return 1;
  bool visible = false;
  const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
  for (unsigned long i = 0; i < count && !visible; ++i) {
    visible = (image->pixels[i] & kAlphaMask) != 0;
  }
  XFree(image);
  std::puts(visible ? "visible" : "hidden");
  return 0;
}

int SendClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

uint64_t Fingerprint(const XImage& image) {
  constexpr uint64_t kOffset = 14695981039346656037ULL;
  constexpr uint64_t kPrime = 1099511628211ULL;
  uint64_t hash = kOffset;
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data);
  const std::size_t size = static_cast<std::size_t>(image.bytes_per_line) * image.height;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
  return hash;
}

int Watch(Display* display, Window window, double seconds) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return 1;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  uint64_t last = 0;
  while (std::chrono::steady_clock::now() < end) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    const uint64_t hash = Fingerprint(*image);
    XDestroyImage(image);
    if (hash != last) {
      last = hash;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      std::printf("%lld\n", static_cast<long long>(ms.count()));
      std::fflush(stdout);
    }
  }
  return 0;
}

constexpr int kHeld = 3;
constexpr unsigned long kOrange = 0xff8001UL;

int Grab(Display* display, double seconds) {
  const Window root = DefaultRootWindow(display);
  const bool keyboard =
      XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  const bool pointer =
      keyboard && XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                               None, None, CurrentTime) == GrabSuccess;
  if (!pointer) {
    std::puts("held");
    return kHeld;
  }
  std::puts("grabbed");
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
  XUngrabPointer(display, CurrentTime);
  XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return 0;
}

int Popup(Display* display, const char* geometry) {
  int x = 0;
  int y = 0;
  unsigned width = 1;
  unsigned height = 1;
  XParseGeometry(geometry, &x, &y, &width, &height);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = kOrange;
  const Window window =
      XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XStoreName(display, window, "QuorvelPopup");
  XMapRaised(display, window);
  XSync(display, False);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  int status = 2;
  if (argc == 2 && std::strcmp(argv[1], "cursor") == 0) {
    status = PrintCursor(display);
  } else if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    status = SendClose(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else if (argc == 4 && std::strcmp(argv[1], "watch") == 0) {
    status = Watch(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)),
                   std::strtod(argv[3], nullptr));
  } else if (argc == 3 && std::strcmp(argv[1], "grab") == 0) {
    status = Grab(display, std::strtod(argv[2], nullptr));
  } else if (argc == 3 && std::strcmp(argv[1], "popup") == 0) {
    status = Popup(display, argv[2]);
  } else {
    std::fputs(
        "usage: quorvel-test-x-probe cursor | close WINDOW | watch WINDOW SECONDS | grab SECONDS "
        "| popup GEOMETRY\n",
        stderr);
  }
  XCloseDisplay(display);
  return status;
}
