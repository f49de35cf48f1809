#include "platform/x11/window_icon.h"

#include <X11/Xatom.h>

#include <vector>

#include "quorvel_window_icons.h"

namespace quorvel {
namespace {

constexpr int kFormat32 = 32;

}  // namespace

void SetWindowIcon(Display* display, Window window) {
  // The property is a list of width, height and that many 0xAARRGGBB pixels per picture; Xlib
  // takes 32-bit items as longs whatever a long's size.
  std::vector<long> items;
  for (const WindowIconPicture& picture : kWindowIcons) {
    items.push_back(picture.size);
    items.push_back(picture.size);
    items.insert(items.end(), picture.argb, picture.argb + picture.size * picture.size);
  }
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                  kFormat32, PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                  static_cast<int>(items.size()));
}

}  // namespace quorvel
