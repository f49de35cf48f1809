// The rectangles drawing has changed since they were last shown, and when to show them: at most
// once per display frame while drawing goes on (a step is on screen at most one frame after it
// was drawn), and at once before the program waits. A backend attaches it to pctMaze as the
// presenter, asks Due from its pump and shows what Take returns; its wait shows everything first.
// The rectangles are as small as the changes: scattered changes (a Kruskal maze's walls) stay
// apart, so the display server copies about the pixels that changed, not the screen around them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/raster.h"

namespace quorvel {

// Rectangles covering every changed pixel; they may overlap.
struct DirtyRects {
  // More separate changes than this in one frame are gathered into tiles instead.
  static constexpr int kMaxRects = 2048;
  // What a backend shows in one frame unless it says otherwise.
  static constexpr int kMostRects = 2 * kMaxRects;
  // The side of a tile in pixels.
  static constexpr int kTile = 16;
  std::vector<PixelRect> rects;
  // The one stored word of each rectangle known to be a plain fill, by the index of the rectangle;
  // a rectangle past the end is not known to be one.
  std::vector<std::optional<uint32_t>> words{};
  int Count() const { return static_cast<int>(rects.size()); }
  std::optional<uint32_t> WordOf(std::size_t i) const {
    return i < words.size() ? words[i] : std::nullopt;
  }
  auto begin() const { return rects.begin(); }
  auto end() const { return rects.end(); }
};

// The one stored word every pixel of the rectangle holds, or nothing when they differ (or the
// rectangle is empty or outside the surface). A backend that can fill rectangles itself sends
// such a rectangle as a fill instead of its pixels; what the pacer knows to be a fill (WordOf)
// need not be read back.
std::optional<uint32_t> SolidWord(const RasterSurface& surface, const PixelRect& rect);

class FramePacer final : public Presenter {
 public:
  using Clock = std::chrono::steady_clock;
  // A 60 Hz display's frame.
  static constexpr std::chrono::nanoseconds kDefaultFrame{16'666'667};

  // `most_rects`: how many rectangles the backend can show in one frame at little cost each;
  // beyond that the changes come in coarser tiles, as few as that.
  explicit FramePacer(std::chrono::nanoseconds frame = kDefaultFrame,
                      int most_rects = DirtyRects::kMostRects)
      : frame_(frame), most_rects_(most_rects) {}

  void Changed(const PixelRect& rect) override { Add(rect, std::nullopt); }
  void Filled(const PixelRect& rect, uint32_t word) override;
  // The size of the surface drawn in. Within it, a rectangle that one operation filled is handed
  // on with its word, unless later drawing of the same frame may have reached into it; a pacer
  // never told the size knows no fills.
  void SetArea(int width, int height);
  bool Pending() const { return !dirty_.rects.empty() || !tiles_.empty(); }
  // When what is pending becomes due: a frame after the last showing.
  Clock::time_point DueAt() const { return last_shown_ + frame_; }
  // Something is waiting to be shown and a frame has passed since the last showing.
  bool Due(Clock::time_point now) const { return Pending() && now >= DueAt(); }
  // What to show now; the pacer starts collecting afresh and counts the frame from `now`.
  DirtyRects Take(Clock::time_point now);
  // Forgets what was collected (the image it refers to is gone).
  void Reset();

 private:
  void Add(const PixelRect& rect, std::optional<uint32_t> word);
  void AddTiles(const PixelRect& rect);
  // Notes a change in the tiles of the area it touches.
  void Mark(const PixelRect& rect);
  // A tile of the rectangle was touched by more than one change this frame.
  bool Shared(const PixelRect& rect) const;
  void NextFrame();

  std::chrono::nanoseconds frame_;
  int most_rects_;
  Clock::time_point last_shown_{};
  DirtyRects dirty_;
  // The changed tiles, row << 16 | column, once the list of rectangles was full.
  std::vector<uint32_t> tiles_;
  // The right and bottom edges of everything changed, which the tiles are clipped to.
  int right_ = 0;
  int bottom_ = 0;
  // One bit per tile of the area: a change of this frame touched it, and more than one did. A fill
  // whose tiles are all unshared was drawn over by nothing: every other change of the frame lies
  // in other tiles. Bits, not larger marks, so that they stay in the cache beside a generator's
  // and the frame's random accesses (a 4K screen's tiles take 4 KiB).
  std::vector<uint64_t> touched_;
  std::vector<uint64_t> shared_;
  int area_width_ = 0;
  int area_height_ = 0;
  int tiles_across_ = 0;
  int tiles_down_ = 0;
  // Changes are marked from the frame's first fill on: what came before a fill cannot draw
  // over it.
  bool marking_ = false;
};

}  // namespace quorvel
