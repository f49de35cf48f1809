// The saver window's picture on the page's canvas: pctMaze draws straight into pixels laid out as
// the canvas's RGBA, and a frame's rectangles go to the page in one call, each one canvas update
// of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/frame_pacer.h"
#include "engine/raster.h"
#include "platform/web/browser.h"

namespace quorvel {

class WebCanvas {
 public:
  // Each rectangle costs a canvas update beside its pixels: a frame takes a few coarser ones.
  static constexpr int kMostUpdates = 32;

  // Hands `surface` a new frame of its size; the old one goes (after a resize).
  void Attach(RasterSurface& surface);
  // Puts the rectangles of the frame on the canvas.
  void Present(const DirtyRects& rects, Browser& browser) const;

 private:
  std::vector<uint32_t> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace quorvel
