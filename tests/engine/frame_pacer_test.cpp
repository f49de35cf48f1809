#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(pacer.Take(At(16)).count, 1);
  EXPECT_FALSE(pacer.Due(At(100)));
}

TEST(FramePacer, JoinsTouchingRectanglesAndKeepsDistantOnesApart) {
  FramePacer pacer;
  pacer.Changed({10, 10, 5, 1});    // a wall
  pacer.Changed({14, 10, 1, 5});    // the next wall, sharing a corner
  pacer.Changed({100, 100, 3, 3});  // far away
  pacer.Changed({0, 0, 0, 5});      // empty: ignored
  const DirtyRects taken = pacer.Take(At(0));
  ASSERT_EQ(taken.count, 2);
  EXPECT_EQ(Box(taken.rects[0]), (std::vector<int>{10, 10, 5, 5}));
  EXPECT_EQ(Box(taken.rects[1]), (std::vector<int>{100, 100, 3, 3}));
  EXPECT_FALSE(pacer.Pending());
}

TEST(FramePacer, AFullListGrowsTheRectangleThatGrowsLeastAndCoversEveryChange) {
  FramePacer pacer;
  std::vector<PixelRect> changes;
  for (int i = 0; i < DirtyRects::kMaxRects; ++i) changes.push_back({i * 100, 0, 2, 2});
  changes.push_back({703, 0, 2, 2});  // next to the last one, not touching it
  for (const PixelRect& r : changes) pacer.Changed(r);
  const DirtyRects taken = pacer.Take(At(0));
  ASSERT_EQ(taken.count, DirtyRects::kMaxRects);
  EXPECT_EQ(Box(taken.rects[7]), (std::vector<int>{700, 0, 5, 2}));
  for (const PixelRect& c : changes) {
    bool covered = false;
    for (const PixelRect& r : taken) {
      covered = covered || (c.x >= r.x && c.y >= r.y && c.x + c.width <= r.x + r.width &&
                            c.y + c.height <= r.y + r.height);
    }
    EXPECT_TRUE(covered) << c.x;
  }
}

}  // namespace
}  // namespace quorvel
