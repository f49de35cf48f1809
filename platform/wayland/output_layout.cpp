/*
 * Finds the bounding box of the outputs that have area, then places each one in it relative to the
 * box's corner, multiplied by the largest scale.
 */
#include "platform/wayland/output_layout.h"

#include <algorithm>
#include <climits>

namespace quorvel {

OutputLayout LayOutOutputs(const std::vector<OutputPlace>& outputs) {
  OutputLayout layout;
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  for (const OutputPlace& o : outputs) {
    if (o.width <= 0 || o.height <= 0) continue;
    layout.scale = std::max(layout.scale, o.scale);
    x1 = std::min(x1, o.x);
    y1 = std::min(y1, o.y);
    x2 = std::max(x2, o.x + o.width);
    y2 = std::max(y2, o.y + o.height);
  }
  // No output had area, so the extremes never moved; parts still gets one entry per output.
  if (x1 > x2) {
    layout.parts.assign(outputs.size(), PixelRect{});
    return layout;
  }
  const int s = layout.scale;
  layout.origin_x = x1;
  layout.origin_y = y1;
  layout.width = (x2 - x1) * s;
  layout.height = (y2 - y1) * s;
  for (const OutputPlace& o : outputs) {
    if (o.width <= 0 || o.height <= 0) {
      layout.parts.push_back(PixelRect{});
      continue;
    }
    // With x1 = 0 and s = 2, an output 1280 wide at x 1920 starts at pixel 3840 and is 2560 wide.
    layout.parts.push_back(PixelRect{(o.x - x1) * s, (o.y - y1) * s, o.width * s, o.height * s});
  }
  return layout;
}

}  // namespace quorvel
