// quorvel-test-x-probe cursor | close WINDOW: small X requests the contract tests need and no
// command-line tool makes.
//   cursor        prints "hidden" when the cursor the server shows is fully transparent (the
//                 saver's blank cursor, or Wine's for a hidden one), else "visible"
//   close WINDOW  sends WINDOW the window manager's close request (WM_DELETE_WINDOW), as a close
//                 box does, without needing a window manager on the server
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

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

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  int status = 2;
  if (argc == 2 && std::strcmp(argv[1], "cursor") == 0) {
    status = PrintCursor(display);
  } else if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    status = SendClose(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else {
    std::fputs("usage: quorvel-test-x-probe cursor | close WINDOW\n", stderr);
  }
  XCloseDisplay(display);
  return status;
}
