// Animation steps per second at the smallest step delay (speed 1): one maze cycle of the saver's
// own code, carved and solved on a raster surface of a desktop browser window's size, with an
// event pump that only counts. Every pass of a generator or solver loop pumps once, so the count
// is the steps. The web page measures the same figure in the browser (its ?stats overlay).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/colors.h"
#include "engine/raster.h"
#include "engine/run_cycle.h"
#include "generators/generators.h"
#include "shell/frm_ss_main.h"
#include "solver/solver.h"

namespace quorvel {
namespace {

constexpr MazeAlgorithms kAlgorithms{GenerateDFS, GeneratePrim, GenerateKruskal, SolveMaze};
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int16_t kCellSize = 2;
constexpr float kSmallestSpeed = 1.0F;

// A step that waits for its time pumps once more after each wait: those pumps are no steps.
class CountingPump final : public EventPump, public Clock {
 public:
  void PumpEvents() override { ++pumps; }
  void WaitForInput(double max_seconds) override {
    ++waits;
    std::this_thread::sleep_for(std::chrono::duration<double>(max_seconds));
  }
  float Timer() override { return 0.0F; }
  double Monotonic() override { return SteadySeconds(); }
  int64_t pumps = 0;
  int64_t waits = 0;
};

void BM_StepsAtSmallestDelay(benchmark::State& state) {
  auto surface = std::make_unique<RasterSurface>(kWidth, kHeight);
  SchemeTable schemes{};
  FillSchemeColors(schemes);
  MazeGrid grid;
  ColorRoles colors;
  CountingPump pump;
  DefaultRandom random(1);
  Pacing pacing(random, pump, pump);
  CycleSettings settings;
  settings.Algorithm = static_cast<int16_t>(state.range(0));
  settings.ShowSolve = true;
  settings.ShowBackTracks = true;
  settings.MinCellSize = kCellSize;
  settings.MaxCellSize = kCellSize;
  const float delay = DelayForSpeed(kSmallestSpeed);
  for (auto _ : state) {
    MazeContext ctx{grid, colors, schemes, *surface, pacing, delay, delay, settings};
    RunOneCycle(ctx, kAlgorithms, CycleStage::Solved);
  }
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(pump.pumps - pump.waits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepsAtSmallestDelay)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
