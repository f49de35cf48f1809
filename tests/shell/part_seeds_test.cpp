#include "shell/part_seeds.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "shell/headless_render.h"

namespace quorvel {
namespace {

// Clock readings at the start of a day, in its middle, just before midnight, and one whose step
// is the coarsest a single-precision clock has.
constexpr float kReadings[] = {0.0F, 1000.5F, 43200.25F, 86399.99F};
constexpr int kParts = 8;

TEST(PartSeeds, LieAboveEveryClockSeedAndDifferFromEachOther) {
  for (const float reading : kReadings) {
    SCOPED_TRACE(reading);
    PartSeeds seeds(reading);
    std::vector<uint32_t> handed;
    for (int i = 0; i < kParts; ++i) handed.push_back(seeds.Next());
    for (const uint32_t seed : handed) EXPECT_GE(seed, kClockSeeds);
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(std::adjacent_find(handed.begin(), handed.end()), handed.end());
  }
}

TEST(PartSeeds, FollowTheClockFromRunToRun) {
  EXPECT_NE(PartSeeds(1000.0F).Next(), PartSeeds(1000.5F).Next());
}

// The first maze of a 1920x1080 monitor with the saver's default settings, from `seed`.
std::vector<Color> FirstMaze(uint32_t seed) {
  HeadlessOptions options;
  options.Width = 1920;
  options.Height = 1080;
  options.Seed = seed;
  options.Stage = CycleStage::Generated;
  HeadlessMaze maze;
  RenderHeadless(options, maze);
  return maze.Surface.Pixels();
}

// Processes of the saver started for four monitors within one tick of the clock: the leader
// seeds from the clock, the parts from the seeds it hands them. Seeding them all from the clock
// would have drawn the same maze four times.
TEST(PartSeeds, PartsThatReadTheSameClockDrawDifferentFirstMazes) {
  for (const float reading : kReadings) {
    SCOPED_TRACE(reading);
    const uint32_t clock = SeedFromClock(reading);
    ASSERT_TRUE(FirstMaze(clock) == FirstMaze(SeedFromClock(reading)));
    PartSeeds seeds(reading);
    std::vector<std::vector<Color>> mazes{FirstMaze(clock)};
    for (int i = 1; i < 4; ++i) mazes.push_back(FirstMaze(seeds.Next()));
    for (std::size_t a = 0; a < mazes.size(); ++a) {
      for (std::size_t b = a + 1; b < mazes.size(); ++b)
        EXPECT_TRUE(mazes[a] != mazes[b]) << a << b;
    }
  }
}

}  // namespace
}  // namespace quorvel
