// How long one maze takes to carve at a speed level, through the saver's own generator, drawing
// and pacing, with a pump whose wait sleeps. Built from the same sources with and without
// QUORVEL_SPUN_PACE it gives the carving time of the measured pace and of the counted loop;
// pace_compare.sh runs the two in turn and compares them.
//
//   quorvel_pace_bench ALGORITHM SPEED [SECONDS]
//
// ALGORITHM is 1 depth-first, 2 Prim, 3 Kruskal; SPEED 1 to 10. The grid is sized from the speed
// alone, so that both builds carve the same maze, lasting about SECONDS (default 0.5) on a
// processor that runs the counted loop at 4 ns an iteration. Prints the carving time in seconds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/colors.h"
#include "engine/layout.h"
#include "engine/raster.h"
#include "engine/render.h"
#include "generators/generators.h"
#include "shell/frm_ss_main.h"

namespace quorvel {
namespace {

constexpr double kNominalIteration = 4e-9;
// Drawing and pumping a step, beside its delay.
constexpr double kNominalWork = 3e-7;
constexpr int16_t kCellSize = 4;
constexpr uint32_t kSeed = 11;

class SleepingPump final : public EventPump, public Clock {
 public:
  void PumpEvents() override {}
  void WaitForInput(double max_seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(max_seconds));
  }
  float Timer() override { return 0.0F; }
  double Monotonic() override { return SteadySeconds(); }
};

int Run(int algorithm, int speed, double seconds) {
  const float delay = DelayForSpeed(static_cast<float>(speed));
  const double step =
      static_cast<double>(Pacing::Iterations(delay)) * kNominalIteration + kNominalWork;
  const double cells = seconds / step;
  // A grid about twice as wide as high, as on a screen.
  auto rows = static_cast<int16_t>(std::max(2.0, std::sqrt(cells / 2.0)));
  auto cols = static_cast<int16_t>(std::max(2.0, cells / rows));
  RasterSurface surface((cols + 2) * kCellSize, (rows + 2) * kCellSize);
  SchemeTable schemes{};
  FillSchemeColors(schemes);
  ColorRoles colors;
  MazeGrid grid;
  SleepingPump pump;
  DefaultRandom random(kSeed);
  Pacing pacing(random, pump, pump);
  MazeContext ctx{grid, colors, schemes, surface, pacing, delay, delay, {}};
  ChooseColors(colors, schemes, pacing, surface);
  LayOutCells(grid, rows, cols);
  PlaceCorners(grid, 0);
  grid.CellSize = kCellSize;
  grid.OriginX = kCellSize;
  grid.OriginY = kCellSize;
  grid.PathInset = 1;
  grid.PathWidth = 1;
  surface.Clear();
  DrawGrid(ctx);
  // The pace times the loop before its first step: done here, it is not part of the carving. The
  // pause that does nothing starts the schedule afresh.
  pacing.StepDelay(0.5F);
  pacing.Pause(-1.0F);
  const auto start = std::chrono::steady_clock::now();
  switch (algorithm) {
    case 1:
      GenerateDFS(ctx);
      break;
    case 2:
      GeneratePrim(ctx);
      break;
    default:
      GenerateKruskal(ctx);
      break;
  }
  // The last steps may have run up to a frame ahead of the clock: the pause that follows a maze
  // waits them out first, and so the carving ends there.
  pacing.Pause(-1.0F);
  const double carved =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f\n", carved);
  return 0;
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  const int algorithm = argc > 1 ? std::atoi(argv[1]) : 0;
  const int speed = argc > 2 ? std::atoi(argv[2]) : 0;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 0.5;
  if (algorithm < 1 || algorithm > 3 || speed < 1 || speed > 10 || !(seconds > 0.0)) {
    std::fprintf(stderr, "usage: quorvel_pace_bench ALGORITHM(1-3) SPEED(1-10) [SECONDS]\n");
    return 2;
  }
  return quorvel::Run(algorithm, speed, seconds);
}
