/*
 * Keeps Xlib's record of the screen's extent current from RandR's events, so that ScreenSize can
 * answer from it.
 */
#include "platform/x11/screen_changes.h"

#include <X11/extensions/Xrandr.h>

namespace quorvel {

ClientSize ScreenSize(Display* display, int screen) {
  return ClientSize{DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

void ScreenChanges::Watch(Display* display, Window root) {
  int error_base = 0;
  if (XRRQueryExtension(display, &event_base_, &error_base) == 0) {
    event_base_ = -1;
    return;
  }
  XRRSelectInput(display, root, RRScreenChangeNotifyMask);
}

bool ScreenChanges::Take(XEvent& event) const {
  // Extension event numbers start at a base given at run time, so the type is compared with a sum.
  if (event_base_ < 0 || event.type != event_base_ + RRScreenChangeNotify) return false;
  // Xlib's idea of the screen's size follows only once told.
  XRRUpdateConfiguration(&event);
  return true;
}

}  // namespace quorvel
