/*
 * Turns an optional geometry into a size and a position, packs both into the hints for the window
 * manager, and recognises the closing keys. The functions keep no state, and a negative offset is
 * resolved with the geometry's own width and height.
 */
#include "platform/x11/windowed_window.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace quorvel {
namespace {

// Without --geometry: two thirds of the screen each way, never smaller than this.
constexpr int kSizeNumerator = 2;
constexpr int kSizeDenominator = 3;
constexpr int kSmallestDefaultSide = 320;
constexpr int kNoIndex = 0;  // XLookupKeysym: the unshifted symbol

}  // namespace

ClientSize WindowedSize(Display* display, int screen,
                        const std::optional<WindowGeometry>& geometry) {
  if (geometry) return ClientSize{geometry->width, geometry->height};
  // Multiplying before dividing keeps the fraction in integer arithmetic: 1920 by 1080 gives 1280
  // by 720. A side of 400 gives 266, which is raised to 320 below.
  const int width = DisplayWidth(display, screen) * kSizeNumerator / kSizeDenominator;
  const int height = DisplayHeight(display, screen) * kSizeNumerator / kSizeDenominator;
  return ClientSize{std::max(width, kSmallestDefaultSide), std::max(height, kSmallestDefaultSide)};
}

std::optional<XPoint> WindowedPosition(Display* display, int screen,
                                       const std::optional<WindowGeometry>& geometry) {
  if (!geometry || !geometry->x || !geometry->y) return std::nullopt;
  int x = *geometry->x;
  int y = *geometry->y;
  // An offset of -10 with a width of 800 on a 1920 wide screen gives 1110, leaving 10 pixels on
  // the right.
  if (x < 0) x += DisplayWidth(display, screen) - geometry->width;
  if (y < 0) y += DisplayHeight(display, screen) - geometry->height;
  return XPoint{static_cast<short>(x), static_cast<short>(y)};
}

void SetWindowedHints(Display* display, Window window, ClientSize size,
                      const std::optional<XPoint>& position) {
  XSizeHints hints{};
  hints.flags = USSize;
  hints.width = size.width;
  hints.height = size.height;
  // Without a position the flag stays clear, so the window manager chooses the place.
  if (position) {
    hints.flags |= USPosition;
    hints.x = position->x;
    hints.y = position->y;
  }
  XSetWMNormalHints(display, window, &hints);
}

bool IsWindowedCloseKey(XKeyEvent key) {
  const KeySym symbol = XLookupKeysym(&key, kNoIndex);
  return symbol == XK_Escape || symbol == XK_q;
}

}  // namespace quorvel
