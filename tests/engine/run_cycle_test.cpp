/*
 * These tests run one full maze cycle with fake generators and a fake solver, and check which of
 * them ran, in which cases and after how many random draws. Each fake only pumps events a distinct
 * number of times, so the harness's pump count shows what was called. Scripted random values steer
 * the layout and the algorithm choice, and a stepping clock lets the pauses end.
 */
#include "engine/run_cycle.h"

#include <gtest/gtest.h>

#include "engine/raster.h"
#include "tests/engine/maze_harness.h"

namespace quorvel {
namespace {

using testing::DrawCall;
using testing::MazeHarness;

// Stand-ins that leave their mark as a number of pumps, so the count tells which ones ran.
constexpr int kDfsPumps = 1;
// Each count is a different power of ten, so a sum has one reading: 1010 pumps can only be this
// generator followed by the solver.
constexpr int kPrimPumps = 10;
constexpr int kKruskalPumps = 100;
constexpr int kSolverPumps = 1000;

void Pumps(MazeContext& ctx, int n) {
  for (int i = 0; i < n; ++i) ctx.pacing.PumpEvents();
}
void FakeDfs(MazeContext& ctx) {
  Pumps(ctx, kDfsPumps);
}
void FakePrim(MazeContext& ctx) {
  Pumps(ctx, kPrimPumps);
}
void FakeKruskal(MazeContext& ctx) {
  Pumps(ctx, kKruskalPumps);
}
void FakeSolver(MazeContext& ctx) {
  Pumps(ctx, kSolverPumps);
}
// The order of the slots matters: algorithm numbers 1, 2 and 3 select the first three, and the
// solver comes last.
constexpr MazeAlgorithms kFakes{FakeDfs, FakePrim, FakeKruskal, FakeSolver};

// Gives the middle of the v-th of n equal parts of 0 to 1, well away from rounding at the borders.
// Pick(1, 3) is 0.5, which scales to 1.5 and truncates to 1.
float Pick(int v, int n) {
  return (static_cast<float>(v) + 0.5F) / static_cast<float>(n);
}

TEST(RunOneCycleTest, TakesTheAlgorithmDrawAfterTheLayoutAlsoForAFixedAlgorithm) {
  struct Case {
    int16_t setting;
    int algorithm_draw;
    int16_t ran;
    int pumps;
  };
  const Case cases[] = {
      {0, 0, 1, kDfsPumps + kSolverPumps},     {0, 1, 2, kPrimPumps + kSolverPumps},
      {0, 2, 3, kKruskalPumps + kSolverPumps}, {2, 0, 2, kPrimPumps + kSolverPumps},
      {3, 1, 3, kKruskalPumps + kSolverPumps},
  };
  for (const Case& c : cases) {
    MazeHarness h;
    h.settings.Algorithm = c.setting;
    // The layout uses the first five values and the sixth picks the algorithm. With setting 2 and
    // a draw of 0 the sixth value is still consumed, but algorithm 2 runs.
    h.random.script = {0.0F, 0.0F, 0.0F, 0.0F, 0.0F, Pick(c.algorithm_draw, 3)};
    MazeContext ctx = h.Context();
    const CycleResult result = RunOneCycle(ctx, kFakes, CycleStage::Solved);
    EXPECT_TRUE(result.laid_out);
    EXPECT_EQ(result.algorithm, c.ran) << c.setting << "/" << c.algorithm_draw;
    EXPECT_EQ(h.random.draws, 6);
    EXPECT_EQ(h.events.pumps, c.pumps) << c.setting << "/" << c.algorithm_draw;
  }
}

TEST(RunOneCycleTest, AnAlgorithmOutsideTheRangeRunsNeitherGeneratorNorSolver) {
  // -1 and 4 lie directly beside the accepted settings 0 to 3.
  for (const int16_t setting : {int16_t{-1}, int16_t{4}, int16_t{300}}) {
    MazeHarness h;
    h.settings.Algorithm = setting;
    MazeContext ctx = h.Context();
    const CycleResult result = RunOneCycle(ctx, kFakes, CycleStage::Solved);
    EXPECT_EQ(result.algorithm, 0);
    EXPECT_EQ(h.events.pumps, 0) << setting;
    // The markers are still drawn on the uncarved grid.
    EXPECT_EQ(h.recording.Count(DrawCall::Box), 2);
  }
}

TEST(RunOneCycleTest, WithoutTheSolveTheCycleEndsAfterOnePause) {
  MazeHarness h;
  h.settings.ShowSolve = false;
  // Every clock reading moves time on by a second. Without that the pause would have no end.
  h.events.clock_step = 1.0F;
  h.random.script = {0.0F, 0.0F, 0.0F, 0.0F, 0.0F, Pick(0, 3)};
  MazeContext ctx = h.Context();
  RunOneCycle(ctx, kFakes);
  // The pause pumps until more than two whole seconds have passed: readings 1 (start), 2, 3, 4.
  EXPECT_EQ(h.events.pumps, kDfsPumps + 2);
}

TEST(RunOneCycleTest, ASurfaceTooSmallForOneCellIsClearedAndPausedWithoutAMaze) {
  RasterSurface tiny(3, 3);
  MazeHarness h(&tiny);
  h.events.clock_step = 1.0F;
  MazeContext ctx = h.Context();
  const CycleResult result = RunOneCycle(ctx, kFakes);
  EXPECT_FALSE(result.laid_out);
  EXPECT_EQ(result.algorithm, 0);
  // The five layout draws are made even though no cell fits, but the sixth, for the algorithm, is
  // not.
  EXPECT_EQ(h.random.draws, 5);
  EXPECT_EQ(h.events.pumps, 2);  // the pause alone: no generator, no solver
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(tiny.Pixel(x, y), Rgb(0, 0, 0));
  }
}

}  // namespace
}  // namespace quorvel
