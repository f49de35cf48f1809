// quorvel-test-x-probe cursor | close WINDOW | watch WINDOW SECONDS: small X requests the
// contract tests need and no command-line tool makes.
//   cursor        prints "hidden" when the cursor the server shows is fully transparent (the
//                 saver's blank cursor, or Wine's for a hidden one), else "visible"
//   close WINDOW  sends WINDOW the window manager's close request (WM_DELETE_WINDOW), as a close
//                 box does, without needing a window manager on the server
//   watch WINDOW SECONDS
//                 reads WINDOW's pixels back as fast as the server gives them for SECONDS and
//                 prints the milliseconds since the start at which they changed, one a line: how
//                 long each picture stood on screen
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
  } else {
    std::fputs("usage: quorvel-test-x-probe cursor | close WINDOW | watch WINDOW SECONDS\n",
               stderr);
  }
  XCloseDisplay(display);
  return status;
}
