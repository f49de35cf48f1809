#include "platform/x11/open_host.h"

#include <X11/Xlib.h>

#include "platform/x11/x11_host.h"

namespace quorvel {

std::unique_ptr<Host> OpenX11Host(const LaunchArgs& launch, DialogViews& dialogs) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::make_unique<X11Host>(display, launch, dialogs);
}

}  // namespace quorvel
