/*
 * Holds the keyboard and pointer grabs as one unit: a failed Take leaves neither, and held_
 * records success so that Renew and Release do nothing without it. Both grabs share the root
 * window and the blank cursor, which lives from the constructor until Free.
 */
#include "platform/x11/input_grab.h"

#include <time.h>

namespace quorvel {
namespace {

constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
// Another client's grab is usually short (a menu, a drag): 20 tries 50 ms apart.
constexpr int kTries = 20;
constexpr long kRetryNanoseconds = 50'000'000;

}  // namespace

InputGrab::InputGrab(Display* display)
    : display_(display), root_(RootWindow(display, DefaultScreen(display))) {
  char no_bits[1] = {0};
  // The all-zero bitmap serves as both shape and mask, so no pixel of the cursor is drawn.
  const Pixmap empty = XCreateBitmapFromData(display_, root_, no_bits, 1, 1);
  XColor black{};
  blank_cursor_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display_, empty);
}

void InputGrab::Free() {
  Release();
  if (blank_cursor_ != 0) XFreeCursor(display_, blank_cursor_);
  blank_cursor_ = 0;
}

bool InputGrab::TryOnce() {
  const int keyboard =
      XGrabKeyboard(display_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard != GrabSuccess) return false;
  const int pointer = XGrabPointer(display_, root_, False, kPointerEvents, GrabModeAsync,
                                   GrabModeAsync, None, blank_cursor_, CurrentTime);
  if (pointer == GrabSuccess) return true;
  // Gives the keyboard back, so that a failed try does not keep it from other clients during the
  // pause.
  XUngrabKeyboard(display_, CurrentTime);
  return false;
}

bool InputGrab::Take() {
  for (int i = 0; i < kTries; ++i) {
    if (TryOnce()) {
      held_ = true;
      return true;
    }
    const timespec pause{0, kRetryNanoseconds};
    nanosleep(&pause, nullptr);
  }
  // Sends the last ungrab now; it could otherwise wait in Xlib's buffer.
  XFlush(display_);
  return false;
}

void InputGrab::Renew() {
  if (!held_) return;
  XGrabKeyboard(display_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XGrabPointer(display_, root_, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None,
               blank_cursor_, CurrentTime);
}

void InputGrab::Release() {
  if (!held_) return;
  held_ = false;
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XFlush(display_);
}

}  // namespace quorvel
