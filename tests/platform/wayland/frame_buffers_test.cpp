// The saver's frames on a compositor that holds the buffers it is shown: a held buffer is never
// written, the saver goes on in its other buffer, and every committed buffer holds the whole
// picture.
#include <gtest/gtest.h>
#include <wayland-client.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
// each surface's until it gets another, or longer, or for good. Either way the output keeps
// showing what is drawn, and no held buffer is written. The full-screen saver shows the first of
// the two outputs alone, in a raster of that output's size; the second is another part's.
class WaylandFrameBuffersOnOutputs : public ::testing::TestWithParam<ReleasePolicy> {};

TEST_P(WaylandFrameBuffersOnOutputs, TheOutputShowsTheWholePictureAsItIsDrawn) {
  TestCompositor compositor({{0, 0, 40, 30}, {40, 0, 24, 30}}, GetParam());
  Saver saver(compositor, WaylandLaunch{});
  ASSERT_EQ(saver.Raster().Width(), 40);
  ASSERT_EQ(saver.Raster().Height(), 30);

  // The latest frame the output's surface was shown equals the raster; no other surface shows.
  const auto shown = [&] {
    const std::vector<CommittedFrame> commits = compositor.Commits();
    const CommittedFrame* last = nullptr;
    for (const CommittedFrame& c : commits) {
      if (c.surface > 1) return false;  // surface 0 is the pointer's
      if (c.surface == 1) last = &c;
    }
    return last != nullptr && last->pixels == saver.Picture({0, 0, 40, 30});
  };
  const struct {
    float x1, y1, x2, y2;
    Color color;
  } boxes[] = {
      {10, 2, 38, 4, kRed},  {16, 7, 39, 9, kGreen},   {5, 12, 30, 14, kBlue},
      {5, 16, 30, 18, kRed}, {28, 22, 36, 24, kGreen}, {5, 26, 30, 28, kBlue},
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

// A part is started for one output, named as Output::Part names it: by the compositor's name, or
// by its global and position where it gives none. The raster is that output's mode, at its scale.
TEST(WaylandFrameBuffers, APartShowsItsOwnOutputAtThatOutputsResolution) {
  const struct {
    const char* what;
    std::vector<OutputSpec> outputs;
    std::string part;
    int width, height;
  } cases[] = {
      {"the first output, none named", {{0, 0, 40, 30}, {40, 0, 48, 60, 2, "B"}}, "", 40, 30},
      {"a named output at scale 2",
       {{0, 0, 40, 30}, {40, 0, 48, 60, 2, "B"}},
       "24x30+40+0*2 B",
       48,
       60},
      {"an output without a name",
       {{0, 0, 40, 30}, {40, 10, 24, 30}},
       "24x30+40+10*1 output-5@40,10",
       24,
       30},
  };
  for (const auto& c : cases) {
    TestCompositor compositor(c.outputs, ReleasePolicy::kAtOnce);
    WaylandLaunch launch;
    launch.output = c.part;
    Saver saver(compositor, launch);
    EXPECT_EQ(saver.Raster().Width(), c.width) << c.what;
    EXPECT_EQ(saver.Raster().Height(), c.height) << c.what;
    saver.Raster().FilledBox(2, 2, 10, 10, kRed);
    EXPECT_TRUE(saver.PumpUntil([&] {
      for (const CommittedFrame& f : compositor.Commits()) {
        if (f.surface > 1) return false;
        if (f.surface == 1 && f.width == c.width &&
            f.pixels == saver.Picture({0, 0, c.width, c.height})) {
          return true;
        }
      }
      return false;
    })) << c.what;
  }
}

}  // namespace
}  // namespace quorvel
