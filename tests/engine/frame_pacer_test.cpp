#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvel {
namespace {

using Ms = std::chrono::milliseconds;
using Time = FramePacer::Clock::time_point;

constexpr Time At(int ms) {
  return Time{} + Ms(1000 + ms);
}

std::vector<int> Box(const PixelRect& r) {
  return {r.x, r.y, r.width, r.height};
}

TEST(FramePacer, ShowsAtMostOncePerFrameAndNothingWhenNothingChanged) {
  FramePacer pacer(Ms(16));
  EXPECT_FALSE(pacer.Due(At(0)));
  pacer.Changed({0, 0, 2, 2});
  EXPECT_TRUE(pacer.Due(At(0)));  // the first change after a still spell goes out at once
  pacer.Take(At(0));
  pacer.Changed({4, 4, 2, 2});
  EXPECT_FALSE(pacer.Due(At(15)));
  EXPECT_TRUE(pacer.Pending());
  EXPECT_TRUE(pacer.Due(At(16)));
  EXPECT_EQ(pacer.Take(At(16)).Count(), 1);
  EXPECT_FALSE(pacer.Due(At(100)));
}

TEST(FramePacer, JoinsTouchingRectanglesAndKeepsDistantOnesApart) {
  FramePacer pacer;
  pacer.Changed({10, 10, 5, 1});    // a wall
  pacer.Changed({14, 10, 1, 5});    // the next wall, sharing a corner
  pacer.Changed({100, 100, 3, 3});  // far away
  pacer.Changed({0, 0, 0, 5});      // empty: ignored
  const DirtyRects taken = pacer.Take(At(0));
  ASSERT_EQ(taken.Count(), 2);
  EXPECT_EQ(Box(taken.rects[0]), (std::vector<int>{10, 10, 5, 5}));
  EXPECT_EQ(Box(taken.rects[1]), (std::vector<int>{100, 100, 3, 3}));
  EXPECT_FALSE(pacer.Pending());
}

// Every pixel of the change lies in one of the rectangles.
bool Covered(const PixelRect& c, const DirtyRects& taken) {
  for (int y = c.y; y < c.y + c.height; ++y) {
    for (int x = c.x; x < c.x + c.width; ++x) {
      const bool in = std::any_of(taken.begin(), taken.end(), [&](const PixelRect& r) {
        return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
      });
      if (!in) return false;
    }
  }
  return true;
}

int64_t Area(const DirtyRects& taken) {
  int64_t area = 0;
  for (const PixelRect& r : taken) area += static_cast<int64_t>(r.width) * r.height;
  return area;
}

TEST(FramePacer, ScatteredChangesStayApartAndCoverAboutThePixelsThatChanged) {
  // A Kruskal maze's walls at 4K: single walls strewn over the screen, each too far from the
  // others to join. More of them in a frame than the list holds are gathered into tiles.
  constexpr int kWidth = 3840;
  constexpr int kHeight = 2160;
  for (const int walls : {100, DirtyRects::kMaxRects, DirtyRects::kMaxRects * 2}) {
    FramePacer pacer;
    std::vector<PixelRect> changes;
    uint32_t seed = 12345;
    for (int i = 0; i < walls; ++i) {
      seed = seed * 1103515245U + 12345U;
      const int x = static_cast<int>((seed >> 8U) % (kWidth / 8)) * 8;
      seed = seed * 1103515245U + 12345U;
      const int y = static_cast<int>((seed >> 8U) % (kHeight / 8)) * 8;
      changes.push_back({x, y, 1, 5});
    }
    for (const PixelRect& r : changes) pacer.Changed(r);
    const DirtyRects taken = pacer.Take(At(0));
    EXPECT_FALSE(pacer.Pending());
    for (const PixelRect& c : changes) EXPECT_TRUE(Covered(c, taken)) << walls << " " << c.x;
    for (const PixelRect& r : taken) {
      EXPECT_LE(r.x + r.width, kWidth) << walls;
      EXPECT_LE(r.y + r.height, kHeight) << walls;
    }
    // At most two tiles a wall, against the whole screen that eight rectangles came to.
    const int64_t tile = static_cast<int64_t>(DirtyRects::kTile) * DirtyRects::kTile;
    EXPECT_LE(Area(taken), static_cast<int64_t>(walls) * 2 * tile) << walls;
    EXPECT_LE(taken.Count(), walls) << walls;
  }
}

TEST(FramePacer, TilesAlongARowAreOneRectangleThatEndsWhereTheChangesEnd) {
  FramePacer pacer;
  for (int i = 0; i <= DirtyRects::kMaxRects; ++i) pacer.Changed({(i % 64) * 40, 0, 1, 1});
  // The lowest change ends at 103, within its row of tiles: the rectangle ends there too, so it
  // never reaches past the surface.
  pacer.Changed({0, 100, 45, 3});
  const DirtyRects taken = pacer.Take(At(0));
  ASSERT_FALSE(taken.rects.empty());
  EXPECT_EQ(Box(taken.rects.back()), (std::vector<int>{0, 96, 48, 7}));
}

TEST(FramePacer, ABackendThatTakesFewRectanglesGetsCoarserTilesCoveringEveryChange) {
  for (const int most : {1, 16, 64}) {
    FramePacer pacer(FramePacer::kDefaultFrame, most);
    std::vector<PixelRect> changes;
    for (int i = 0; i < 500; ++i) changes.push_back({(i * 37) % 1900, (i * 53) % 1000, 1, 5});
    for (const PixelRect& r : changes) pacer.Changed(r);
    const DirtyRects taken = pacer.Take(At(0));
    EXPECT_LE(taken.Count(), most) << most;
    for (const PixelRect& c : changes) EXPECT_TRUE(Covered(c, taken)) << most << " " << c.x;
  }
}

TEST(FramePacer, SolidWordTellsAFillFromAPicture) {
  RasterSurface surface(8, 8);
  surface.Clear();
  surface.FilledBox(2, 2, 5, 5, 0x00FF00);
  const uint32_t green = surface.Row(3)[3];
  EXPECT_EQ(SolidWord(surface, {2, 2, 3, 3}), green);
  EXPECT_EQ(SolidWord(surface, {1, 2, 3, 3}), std::nullopt);  // part background
  EXPECT_EQ(SolidWord(surface, {6, 6, 4, 4}), std::nullopt);  // past the edge
  EXPECT_EQ(SolidWord(surface, {2, 2, 0, 3}), std::nullopt);  // empty
}

}  // namespace
}  // namespace quorvel
