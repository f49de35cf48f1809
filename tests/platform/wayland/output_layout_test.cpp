#include "platform/wayland/output_layout.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

bool Same(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(OutputLayoutTest, OutputsSideBySideShareOneRasterOverTheirBoundingBox) {
  // A smaller output to the right, its top aligned: the raster's lower right corner is seen by
  // no output, but the maze is one.
  const OutputLayout l = LayOutOutputs({{0, 0, 1024, 768, 1}, {1024, 0, 800, 600, 1}});
  EXPECT_EQ(l.width, 1824);
  EXPECT_EQ(l.height, 768);
  ASSERT_EQ(l.parts.size(), 2U);
  EXPECT_TRUE(Same(l.parts[0], {0, 0, 1024, 768}));
  EXPECT_TRUE(Same(l.parts[1], {1024, 0, 800, 600}));
}

TEST(OutputLayoutTest, NegativePositionsAreMeasuredFromTheTopLeftmostOutput) {
  const OutputLayout l = LayOutOutputs({{0, 0, 1920, 1080, 1}, {-1280, -200, 1280, 1024, 1}});
  EXPECT_EQ(l.origin_x, -1280);
  EXPECT_EQ(l.origin_y, -200);
  EXPECT_EQ(l.width, 3200);
  EXPECT_EQ(l.height, 1280);
  EXPECT_TRUE(Same(l.parts[0], {1280, 200, 1920, 1080}));
  EXPECT_TRUE(Same(l.parts[1], {0, 0, 1280, 1024}));
}

TEST(OutputLayoutTest, TheLargestScaleSetsTheRasterResolutionForEveryOutput) {
  // A HiDPI laptop panel (logical 1280 x 800 at scale 2) and a scale-1 monitor beside it.
  const OutputLayout l = LayOutOutputs({{0, 0, 1280, 800, 2}, {1280, 0, 1920, 1080, 1}});
  EXPECT_EQ(l.scale, 2);
  EXPECT_EQ(l.width, 6400);
  EXPECT_EQ(l.height, 2160);
  EXPECT_TRUE(Same(l.parts[0], {0, 0, 2560, 1600}));
  EXPECT_TRUE(Same(l.parts[1], {2560, 0, 3840, 2160}));
}

TEST(OutputLayoutTest, OutputsWithoutAreaTakeEmptyPartsAndNoneLeftGivesNoRaster) {
  const OutputLayout some = LayOutOutputs({{0, 0, 0, 0, 3}, {100, 50, 640, 480, 0}});
  EXPECT_EQ(some.scale, 1) << "a scale below 1 and the scale of an empty output count for nothing";
  EXPECT_TRUE(some.parts[0].Empty());
  EXPECT_TRUE(Same(some.parts[1], {0, 0, 640, 480}));

  const OutputLayout none = LayOutOutputs({{0, 0, 0, 0, 1}});
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  EXPECT_EQ(none.parts.size(), 1U);
  EXPECT_TRUE(LayOutOutputs({}).parts.empty());
}

}  // namespace
}  // namespace quorvel
