// The rectangles drawing has changed since they were last shown, and when to show them: at most
// once per display frame while drawing goes on (a step is on screen at most one frame after it
// was drawn), and at once before the program waits. A backend attaches it to pctMaze as the
// presenter, asks Due from its pump and shows what Take returns; its wait shows everything first.
#pragma once

#include <array>
#include <chrono>

#include "engine/raster.h"

namespace quorvel {

// A few rectangles covering every changed pixel; they may overlap.
struct DirtyRects {
  static constexpr int kMaxRects = 8;
  std::array<PixelRect, kMaxRects> rects{};
  int count = 0;
  const PixelRect* begin() const { return rects.data(); }
  const PixelRect* end() const { return rects.data() + count; }
};

class FramePacer final : public Presenter {
 public:
  using Clock = std::chrono::steady_clock;
  // A 60 Hz display's frame.
  static constexpr std::chrono::nanoseconds kDefaultFrame{16'666'667};

  explicit FramePacer(std::chrono::nanoseconds frame = kDefaultFrame) : frame_(frame) {}

  void Changed(const PixelRect& rect) override;
  bool Pending() const { return dirty_.count > 0; }
  // Something is waiting to be shown and a frame has passed since the last showing.
  bool Due(Clock::time_point now) const { return Pending() && now - last_shown_ >= frame_; }
  // What to show now; the pacer starts collecting afresh and counts the frame from `now`.
  DirtyRects Take(Clock::time_point now);
  // Forgets what was collected (the image it refers to is gone).
  void Reset() { dirty_.count = 0; }

 private:
  std::chrono::nanoseconds frame_;
  Clock::time_point last_shown_{};
  DirtyRects dirty_;
};

}  // namespace quorvel
