/*
 * Forwards each request to one function imported from the page, flattening the rectangles to
 * present into plain integers first.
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
                          const std::vector<PixelRect>& rects) {
  // Clearing keeps the capacity, so a later call with no more rectangles allocates nothing.
  words_.clear();
  for (const PixelRect& r : rects) words_.insert(words_.end(), {r.x, r.y, r.width, r.height});
  // The last argument counts rectangles, not integers: two rectangles pass eight integers and a 2.
  quorvel_present(rgba, width, height, words_.data(), static_cast<int32_t>(rects.size()));
}

void PageBrowser::SetPointerVisible(bool visible) {
  quorvel_cursor(visible ? 1 : 0);
}

}  // namespace quorvel
