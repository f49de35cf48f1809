/*
 * Forwards each Browser call to the matching function imported from the page's script, holding no
 * state of its own.
 */
#include "platform/web/browser.h"
#include "platform/web/web_imports.h"

namespace quorvel {

void PageBrowser::Yield() {
  quorvel_yield();
}

void PageBrowser::Wait(double milliseconds) {
  quorvel_wait(milliseconds);
}

double PageBrowser::NowMs() {
  return quorvel_now();
}

double PageBrowser::TimeOfDay() {
  return quorvel_time_of_day();
}

void PageBrowser::Present(const uint8_t* rgba, int32_t width, int32_t height,
                          const PixelRect& rect) {
  // The pointer is to the whole image's start, not the rectangle's.
  quorvel_present(rgba, width, height, rect.x, rect.y, rect.width, rect.height);
}

void PageBrowser::SetPointerVisible(bool visible) {
  quorvel_cursor(visible ? 1 : 0);
}

}  // namespace quorvel
