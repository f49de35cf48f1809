// What the web backend asks of the browser, behind an interface so that its rules (the frame
// budget, the canvas current before every hand-back, the pointer, the waits) can be tried without
// one. PageBrowser is the page's script, through the module's imports.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/raster.h"

namespace quorvel {

class Browser {
 public:
  virtual ~Browser() = default;
  // Hands control to the browser until its next display frame.
  virtual void Yield() = 0;
  // Hands control to the browser until input arrives or `milliseconds` have passed.
  virtual void Wait(double milliseconds) = 0;
  // A monotonic clock in milliseconds, and the local time of day in seconds since midnight.
  virtual double NowMs() = 0;
  virtual double TimeOfDay() = 0;
  // Puts `rects` of an RGBA image of width x height pixels on the canvas, in one call into the
  // page.
  virtual void Present(const uint8_t* rgba, int32_t width, int32_t height,
                       const std::vector<PixelRect>& rects) = 0;
  virtual void SetPointerVisible(bool visible) = 0;
};

class PageBrowser final : public Browser {
 public:
  void Yield() override;
  void Wait(double milliseconds) override;
  double NowMs() override;
  double TimeOfDay() override;
  void Present(const uint8_t* rgba, int32_t width, int32_t height,
               const std::vector<PixelRect>& rects) override;
  void SetPointerVisible(bool visible) override;

 private:
  // The rectangles as the page reads them: x, y, width, height of each in turn.
  std::vector<int32_t> words_;
};

}  // namespace quorvel
