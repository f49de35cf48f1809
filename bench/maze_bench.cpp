// The generators and the solver against the floor of writing every cell word once, each on a
// grid of (cols, rows) with zero delay, a surface that draws nothing and a pump that does nothing.
// ns_per_cell is the time of the measured work alone; the grid is laid out again between runs
// outside the measurement.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/colors.h"
#include "engine/layout.h"
#include "engine/maze_context.h"
#include "engine/surface.h"
#include "generators/generators.h"
#include "solver/solver.h"

namespace quorvel {
namespace {

constexpr uint32_t kSeed = 1;
constexpr int16_t kCellSize = 10;
constexpr float kSurfaceSide = 1000.0F;
constexpr double kNanosPerSecond = 1e9;

class Idle final : public EventPump, public Clock {
 public:
  void PumpEvents() override {}
  void WaitForInput(double) override {}
  float Timer() override { return 0.0F; }
};

// One maze context on the null surface, with a grid of the benchmark's shape.
struct Bench {
  explicit Bench(const benchmark::State& state)
      : cols(static_cast<int16_t>(state.range(0))), rows(static_cast<int16_t>(state.range(1))) {
    FillSchemeColors(schemes);
    Lay();
    grid.CellSize = kCellSize;
    grid.PathInset = kCellSize / 3;
    grid.PathWidth = static_cast<int16_t>(kCellSize - 1 - 2 * grid.PathInset);
  }
  void Lay() {
    LayOutCells(grid, rows, cols);
    PlaceCorners(grid, 0);
  }
  MazeContext Context() {
    return MazeContext{grid, colors, schemes, surface, pacing, 0.0F, 0.0F, CycleSettings{}};
  }
  double Cells() const { return static_cast<double>(rows) * cols; }

  int16_t cols;
  int16_t rows;
  DefaultRandom random{kSeed};
  Idle idle;
  Pacing pacing{random, idle, idle};
  NullSurface surface{kSurfaceSide, kSurfaceSide};
  MazeGrid grid;
  ColorRoles colors;
  SchemeTable schemes{};
};

using Clk = std::chrono::steady_clock;

// Runs prepare untimed and work timed in every iteration; reports the timed part per cell.
template <typename Prepare, typename Work>
void Measure(benchmark::State& state, const Bench& b, Prepare prepare, Work work) {
  double total = 0;
  for (auto _ : state) {
    prepare();
    const auto start = Clk::now();
    work();
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(Clk::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["ns_per_cell"] =
      total * kNanosPerSecond / (static_cast<double>(state.iterations()) * b.Cells());
}

void BM_WriteOnce(benchmark::State& state) {
  Bench b(state);
  int32_t word = 0;
  Measure(
      state, b, [] {},
      [&] {
        CellArray& cells = b.grid.Cells;
        for (int row = 0; row < b.rows; ++row) {
          for (int col = 0; col < b.cols; ++col) cells(row, col) = word;
        }
        ++word;
        benchmark::DoNotOptimize(cells(0, 0));
      });
}

template <void (*Generate)(MazeContext&)>
void GenerateOnFreshGrids(benchmark::State& state) {
  Bench b(state);
  MazeContext ctx = b.Context();
  Measure(
      state, b, [&] { b.Lay(); }, [&] { Generate(ctx); });
}

void BM_GenerateDFS(benchmark::State& state) {
  GenerateOnFreshGrids<GenerateDFS>(state);
}
void BM_GeneratePrim(benchmark::State& state) {
  GenerateOnFreshGrids<GeneratePrim>(state);
}
void BM_GenerateKruskal(benchmark::State& state) {
  GenerateOnFreshGrids<GenerateKruskal>(state);
}

// One depth-first maze, solved again from its unsolved words in every iteration.
void BM_SolveMaze(benchmark::State& state) {
  Bench b(state);
  MazeContext ctx = b.Context();
  GenerateDFS(ctx);
  const CellArray carved = b.grid.Cells;
  Measure(
      state, b, [&] { b.grid.Cells = carved; }, [&] { SolveMaze(ctx); });
}

void Shapes(benchmark::internal::Benchmark* bm) {
  bm->ArgNames({"cols", "rows"})
      ->Args({100, 100})
      ->Args({400, 300})
      ->Args({2000, 2000})
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_WriteOnce)->Apply(Shapes);
BENCHMARK(BM_GenerateDFS)->Apply(Shapes);
BENCHMARK(BM_GeneratePrim)->Apply(Shapes);
BENCHMARK(BM_GenerateKruskal)->Apply(Shapes);
BENCHMARK(BM_SolveMaze)->Apply(Shapes);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
