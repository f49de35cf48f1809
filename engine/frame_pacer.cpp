#include "engine/frame_pacer.h"

#include <algorithm>
#include <cstdint>

namespace quorvel {
namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int x1 = std::min(a.x, b.x);
  const int y1 = std::min(a.y, b.y);
  const int x2 = std::max(a.x + a.width, b.x + b.width);
  const int y2 = std::max(a.y + a.height, b.y + b.height);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

int64_t Area(const PixelRect& r) {
  return static_cast<int64_t>(r.width) * r.height;
}

// Overlapping or sharing an edge: joined, they cover little that neither covered.
bool Touches(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

}  // namespace

void FramePacer::Changed(const PixelRect& rect) {
  if (rect.Empty()) return;
  const auto rects = dirty_.rects.begin();
  for (int i = 0; i < dirty_.count; ++i) {
    if (Touches(rects[i], rect)) {
      rects[i] = Union(rects[i], rect);
      return;
    }
  }
  if (dirty_.count < DirtyRects::kMaxRects) {
    rects[dirty_.count++] = rect;
    return;
  }
  // Full: the rectangle joins the one it enlarges least.
  int best = 0;
  int64_t best_growth = INT64_MAX;
  for (int i = 0; i < dirty_.count; ++i) {
    const int64_t growth = Area(Union(rects[i], rect)) - Area(rects[i]);
    if (growth < best_growth) {
      best_growth = growth;
      best = i;
    }
  }
  rects[best] = Union(rects[best], rect);
}

DirtyRects FramePacer::Take(Clock::time_point now) {
  DirtyRects taken = dirty_;
  dirty_.count = 0;
  last_shown_ = now;
  return taken;
}

}  // namespace quorvel
