// The saver's frames on a compositor that holds the buffers it is shown: a held buffer is never
// written, the saver goes on in its other buffer, and every committed buffer holds the whole
// picture.
#include <gtest/gtest.h>
#include <wayland-client.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "engine/raster.h"
#include "tests/platform/wayland/saver_on_compositor.h"
#include "tests/platform/wayland/test_compositor.h"

namespace quorvel {
namespace {

using testing::CommittedFrame;
using testing::OutputSpec;
using testing::ReleasePolicy;
using Saver = testing::SaverOnCompositor;
using testing::TestCompositor;

constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

Color At(const CommittedFrame& frame, int x, int y) {
  return kXrgb8888.Decode(frame.pixels[static_cast<std::size_t>(y * frame.width + x)]);
}

TEST(WaylandFrameBuffers, AHeldBufferIsNeverWrittenAndTheSaverTakesTheOtherInTurn) {
  // The compositor keeps each buffer a while after it was replaced: every frame after the first
  // finds the other buffer still held.
  TestCompositor compositor({}, ReleasePolicy::kLateAfterReplaced);
  WaylandLaunch launch;
  launch.windowed = true;
  launch.window_width = 64;
  launch.window_height = 48;
  Saver saver(compositor, launch);
  const auto commits = [&] { return compositor.Commits().size(); };
  ASSERT_TRUE(saver.PumpUntil([&] { return commits() >= 1; }));
  const CommittedFrame first = compositor.Commits()[0];
  EXPECT_EQ(first.width, 64);
  EXPECT_EQ(first.height, 48);

  // Drawn after the first frame was shown: in the other buffer, never in the one shown.
  saver.Raster().FilledBox(2, 2, 20, 20, kRed);
  ASSERT_TRUE(saver.PumpUntil([&] { return commits() >= 2; }));
  const CommittedFrame second = compositor.Commits()[1];
  EXPECT_NE(second.buffer, first.buffer);
  EXPECT_EQ(At(second, 10, 10), kRed);
  EXPECT_EQ(At(second, 40, 30), 0);
  EXPECT_EQ(compositor.WritesWhileHeld(), 0);
  // The pump returned once the first buffer was let go and brought up to date: the raster draws
  // into it, and it holds the whole picture.
  EXPECT_EQ(saver.Picture({0, 0, 64, 48}), second.pixels);

  saver.Raster().FilledBox(30, 10, 40, 40, kGreen);
  ASSERT_TRUE(saver.PumpUntil([&] { return commits() >= 3; }));
  const CommittedFrame third = compositor.Commits()[2];
  // Two buffers, taking turns.
  EXPECT_EQ(third.buffer, first.buffer);
  EXPECT_EQ(At(third, 10, 10), kRed);
  EXPECT_EQ(At(third, 35, 20), kGreen);
  EXPECT_EQ(compositor.WritesWhileHeld(), 0);
  EXPECT_EQ(saver.Picture({0, 0, 64, 48}), third.pixels);
}

// Compositors that copy what they are shown let go at once; those that draw from the buffer keep
// each surface's until it gets another, or longer, or for good. Either way every output keeps
// showing what is drawn, and no held buffer is written.
class WaylandFrameBuffersOnOutputs : public ::testing::TestWithParam<ReleasePolicy> {};

TEST_P(WaylandFrameBuffersOnOutputs, EveryOutputShowsTheWholePictureAsItIsDrawn) {
  TestCompositor compositor({{0, 0, 40, 30}, {40, 0, 24, 30}}, GetParam());
  Saver saver(compositor, WaylandLaunch{});
  const std::vector<PixelRect> parts = {{0, 0, 40, 30}, {40, 0, 24, 30}};
  ASSERT_EQ(saver.Raster().Width(), 64);
  ASSERT_EQ(saver.Raster().Height(), 30);

  // The latest frame each output's surface was shown equals its part of the raster.
  const auto shown = [&] {
    const std::vector<CommittedFrame> commits = compositor.Commits();
    for (int surface = 0; surface < 2; ++surface) {
      const CommittedFrame* last = nullptr;
      for (const CommittedFrame& c : commits) {
        if (c.surface == surface + 1) last = &c;  // surface 0 is the pointer's
      }
      if (last == nullptr || last->pixels != saver.Picture(parts[surface])) return false;
    }
    return true;
  };
  // Boxes across both outputs, and some on the first alone: the second then has nothing new.
  const struct {
    float x1, y1, x2, y2;
    Color color;
  } boxes[] = {
      {10, 2, 50, 4, kRed},  {16, 7, 52, 9, kGreen},   {5, 12, 30, 14, kBlue},
      {5, 16, 30, 18, kRed}, {28, 22, 56, 24, kGreen}, {5, 26, 30, 28, kBlue},
  };
  for (const auto& box : boxes) {
    saver.Raster().FilledBox(box.x1, box.y1, box.x2, box.y2, box.color);
    EXPECT_TRUE(saver.PumpUntil(shown)) << "box at " << box.x1 << ", " << box.y1;
    EXPECT_EQ(compositor.WritesWhileHeld(), 0) << "box at " << box.x1 << ", " << box.y1;
  }
  // Two buffers taking turns, unless the compositor keeps them: then new ones replace them.
  std::set<uint32_t> buffers;
  for (const CommittedFrame& c : compositor.Commits()) {
    if (c.surface == 1) buffers.insert(c.buffer);
  }
  if (GetParam() != ReleasePolicy::kNever) {
    EXPECT_EQ(buffers.size(), 2U);
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, WaylandFrameBuffersOnOutputs,
                         ::testing::Values(ReleasePolicy::kAtOnce, ReleasePolicy::kWhenReplaced,
                                           ReleasePolicy::kLateAfterReplaced,
                                           ReleasePolicy::kWhenReplacedAndDrawn,
                                           ReleasePolicy::kNever));

}  // namespace
}  // namespace quorvel
