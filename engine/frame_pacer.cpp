/*
 * Gathers the rectangles drawn since the last showing and hands them over in a number the backend
 * can take. Add joins a change to a recent neighbour, appends it or, once the list is full,
 * switches the frame to tiles. Two bitmaps note which tiles were touched at all and which more
 * than once, so Take can tell whether a fill's word still holds. Take ends with Reset, and SetArea
 * has to come before fills for their words to be kept.
 */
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

// Overlapping or sharing an edge: joined, they cover little that neither covered.
bool Touches(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

// How many of the latest rectangles a change may join.
constexpr std::size_t kRecent = 8;

}  // namespace

void FramePacer::SetArea(int width, int height) {
  constexpr int kTile = DirtyRects::kTile;
  area_width_ = std::max(width, 0);
  area_height_ = std::max(height, 0);
  // Rounded up so that a partial tile at the edge has its bit: 1920 x 1080 gives 120 x 68 tiles,
  // 8160 bits in 128 words.
  tiles_across_ = (area_width_ + kTile - 1) / kTile;
  tiles_down_ = (area_height_ + kTile - 1) / kTile;
  const std::size_t words =
      (static_cast<std::size_t>(tiles_across_) * static_cast<std::size_t>(tiles_down_) + 63) / 64;
  touched_.assign(words, 0);
  shared_.assign(words, 0);
  marking_ = false;
}

void FramePacer::Filled(const PixelRect& rect, uint32_t word) {
  // Shared reads the bitmaps without clamping, so a word is kept just for a rectangle wholly
  // inside the area.
  const bool inside = rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= area_width_ &&
                      rect.y + rect.height <= area_height_;
  if (!inside || rect.Empty()) {
    Add(rect, std::nullopt);
    return;
  }
  // Set before Add, so that the fill marks its own tiles and a later change there counts as the
  // second.
  marking_ = true;
  Add(rect, word);
}

void FramePacer::Mark(const PixelRect& rect) {
  constexpr int kTile = DirtyRects::kTile;
  const int x1 = std::max(rect.x, 0) / kTile;
  const int y1 = std::max(rect.y, 0) / kTile;
  const int x2 = std::min((rect.x + rect.width - 1) / kTile, tiles_across_ - 1);
  const int y2 = std::min((rect.y + rect.height - 1) / kTile, tiles_down_ - 1);
  for (int ty = y1; ty <= y2; ++ty) {
    for (int tx = x1; tx <= x2; ++tx) {
      const auto tile = static_cast<std::size_t>(ty) * static_cast<std::size_t>(tiles_across_) +
                        static_cast<std::size_t>(tx);
      const uint64_t bit = uint64_t{1} << (tile % 64);
      uint64_t& touched = touched_[tile / 64];
      // Tested before the touched bit is set: the first change leaves the shared bit alone and the
      // second sets it, even when the two do not overlap within the tile.
      if ((touched & bit) != 0) shared_[tile / 64] |= bit;
      touched |= bit;
    }
  }
}

bool FramePacer::Shared(const PixelRect& rect) const {
  constexpr int kTile = DirtyRects::kTile;
  for (int ty = rect.y / kTile; ty <= (rect.y + rect.height - 1) / kTile; ++ty) {
    for (int tx = rect.x / kTile; tx <= (rect.x + rect.width - 1) / kTile; ++tx) {
      const auto tile = static_cast<std::size_t>(ty) * static_cast<std::size_t>(tiles_across_) +
                        static_cast<std::size_t>(tx);
      if ((shared_[tile / 64] >> (tile % 64) & 1U) != 0) return true;
    }
  }
  return false;
}

void FramePacer::NextFrame() {
  // Without a fill in the frame nothing was marked, so both bitmaps are still zero.
  if (!marking_) return;
  marking_ = false;
  std::fill(touched_.begin(), touched_.end(), 0);
  std::fill(shared_.begin(), shared_.end(), 0);
}

void FramePacer::Add(const PixelRect& rect, std::optional<uint32_t> word) {
  if (rect.Empty()) return;
  if (marking_) Mark(rect);
  // Kept up for joined and tiled changes too, because Take clips tiles to these edges.
  right_ = std::max(right_, rect.x + rect.width);
  bottom_ = std::max(bottom_, rect.y + rect.height);
  if (!tiles_.empty()) {
    AddTiles(rect);
    return;
  }
  // Consecutive changes lie together (a corridor being carved): the last few are looked at.
  std::vector<PixelRect>& rects = dirty_.rects;
  const std::size_t first = rects.size() > kRecent ? rects.size() - kRecent : 0;
  for (std::size_t i = rects.size(); i-- > first;) {
    if (Touches(rects[i], rect)) {
      rects[i] = Union(rects[i], rect);
      // The union may hold pixels outside the fill, so its word is dropped.
      dirty_.words[i].reset();
      return;
    }
  }
  if (rects.size() < static_cast<std::size_t>(DirtyRects::kMaxRects)) {
    rects.push_back(rect);
    dirty_.words.push_back(word);
    return;
  }
  // Full: from here until the frame is shown, changes are kept as tiles.
  for (const PixelRect& r : rects) AddTiles(r);
  rects.clear();
  dirty_.words.clear();
  AddTiles(rect);
}

void FramePacer::AddTiles(const PixelRect& rect) {
  constexpr int kTile = DirtyRects::kTile;
  const int x1 = std::max(rect.x, 0) / kTile;
  const int y1 = std::max(rect.y, 0) / kTile;
  const int x2 = (std::max(rect.x + rect.width, 1) - 1) / kTile;
  const int y2 = (std::max(rect.y + rect.height, 1) - 1) / kTile;
  for (int ty = y1; ty <= y2; ++ty) {
    for (int tx = x1; tx <= x2; ++tx) {
      // With the row in the high half, sorting yields row order and neighbours along a row differ
      // by 1. Repeats are left for Take to remove.
      tiles_.push_back(static_cast<uint32_t>(ty) << 16U | static_cast<uint32_t>(tx));
    }
  }
}

void FramePacer::Reset() {
  dirty_.rects.clear();
  dirty_.words.clear();
  tiles_.clear();
  right_ = 0;
  bottom_ = 0;
  NextFrame();
}

DirtyRects FramePacer::Take(Clock::time_point now) {
  last_shown_ = now;
  DirtyRects taken;
  taken.rects.swap(dirty_.rects);
  taken.words.swap(dirty_.words);
  if (tiles_.empty() && taken.Count() <= most_rects_) {
    // Has to run before Reset clears the bitmaps. A fill in a shared tile loses its word, but its
    // rectangle stays in the list.
    for (std::size_t i = 0; i < taken.words.size(); ++i) {
      if (taken.words[i].has_value() && Shared(taken.rects[i])) taken.words[i].reset();
    }
    Reset();
    return taken;
  }
  taken.words.clear();
  for (const PixelRect& r : taken.rects) AddTiles(r);
  // Each run of changed tiles along a row is one rectangle; while there are more than the
  // backend takes, the tiles double in size.
  for (int tile = DirtyRects::kTile;; tile *= 2) {
    // A repeat would break a run, and halving the coordinates makes new ones, so each pass sorts
    // and removes them.
    std::sort(tiles_.begin(), tiles_.end());
    tiles_.erase(std::unique(tiles_.begin(), tiles_.end()), tiles_.end());
    taken.rects.clear();
    for (std::size_t i = 0; i < tiles_.size();) {
      std::size_t j = i + 1;
      while (j < tiles_.size() && tiles_[j] == tiles_[j - 1] + 1) ++j;
      const int x = static_cast<int>(tiles_[i] & 0xFFFFU) * tile;
      const int y = static_cast<int>(tiles_[i] >> 16U) * tile;
      // With right_ at 100, columns 5 and 6 start at x 80 and are cut from 32 to 20 pixels.
      const int width = std::min(static_cast<int>(j - i) * tile, right_ - x);
      const int height = std::min(tile, bottom_ - y);
      taken.rects.push_back(PixelRect{x, y, width, height});
      i = j;
    }
    // A single tile cannot be reduced further, so the loop ends even when the limit is below one.
    if (taken.Count() <= most_rects_ || tiles_.size() == 1) break;
    // Halves row and column: row 5, column 7 becomes row 2, column 3, whose 32-pixel tile at (96,
    // 64) covers the old one at (112, 80).
    for (uint32_t& t : tiles_) t = (t >> 17U) << 16U | (t & 0xFFFFU) >> 1U;
  }
  Reset();
  return taken;
}

std::optional<uint32_t> SolidWord(const RasterSurface& surface, const PixelRect& rect) {
  if (rect.Empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > surface.Width() ||
      rect.y + rect.height > surface.Height()) {
    return std::nullopt;
  }
  // The first pixel is the reference, and the scan stops at the first one that differs.
  const uint32_t word = surface.Row(rect.y)[rect.x];
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const uint32_t* row = surface.Row(y) + rect.x;
    for (int x = 0; x < rect.width; ++x) {
      if (row[x] != word) return std::nullopt;
    }
  }
  return word;
}

}  // namespace quorvel
