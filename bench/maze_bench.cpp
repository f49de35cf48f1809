// The generators and the solver against the floor of writing every cell word once and against
// tight references of the same algorithms (bench/tight_reference.h), each on a grid of
// (cols, rows) with zero delay, a surface that draws nothing and a pump that does nothing.
// ns_per_cell is the time of the measured work alone; the grid is laid out again between runs
// outside the measurement.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "bench/idle_doubles.h"
#include "bench/tight_reference.h"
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

// One maze context on the null surface, with a grid of the benchmark's shape.
struct Bench {
  explicit Bench(const benchmark::State& state)
      : cols(static_cast<int16_t>(state.range(0))), rows(static_cast<int16_t>(state.range(1))) {
    FillSchemeColors(schemes);
    Lay();
    SetCellSize(grid, kCellSize);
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
  IdlePump idle;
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

// The reference's cells beside the saver's: whether every cell has the same walls, and for the
// solver the same Path and BackTrack bits.
template <typename Small>
bool SameCells(const CellArray& cells, const std::vector<Small>& small, int32_t mask) {
  for (int32_t i = 0; i < cells.Rows() * cells.Cols(); ++i) {
    if ((cells.Word(i) & mask) != (small[static_cast<std::size_t>(i)] & mask)) return false;
  }
  return true;
}

constexpr int32_t kSolverBits = AllWalls | PathMask | BackTrackMask;

void BM_ReferenceDFS(benchmark::State& state) {
  Bench b(state);
  std::vector<uint8_t> stack(static_cast<std::size_t>(b.Cells()));
  std::vector<uint8_t> cells = reference::WalledGrid(b.rows, b.cols);
  DefaultRandom random{kSeed};
  MazeContext ctx = b.Context();
  GenerateDFS(ctx);
  reference::GenerateDFS(cells, b.rows, b.cols, random, stack);
  if (!SameCells(b.grid.Cells, cells, AllWalls)) state.SkipWithError("not the saver's maze");
  Measure(
      state, b, [&] { cells = reference::WalledGrid(b.rows, b.cols); },
      [&] { reference::GenerateDFS(cells, b.rows, b.cols, random, stack); });
}

void BM_ReferenceKruskal(benchmark::State& state) {
  Bench b(state);
  const auto count = static_cast<std::size_t>(b.Cells());
  std::vector<uint32_t> edges(2 * count);
  std::vector<int32_t> parent(count);
  std::vector<uint8_t> cells = reference::WalledGrid(b.rows, b.cols);
  DefaultRandom random{kSeed};
  MazeContext ctx = b.Context();
  GenerateKruskal(ctx);
  reference::GenerateKruskal(cells, b.rows, b.cols, random, edges, parent);
  if (!SameCells(b.grid.Cells, cells, AllWalls)) state.SkipWithError("not the saver's maze");
  Measure(
      state, b, [&] { cells = reference::WalledGrid(b.rows, b.cols); },
      [&] { reference::GenerateKruskal(cells, b.rows, b.cols, random, edges, parent); });
}

// The depth-first maze of BM_SolveMaze, solved again from its unsolved words in every iteration.
void BM_ReferenceSolve(benchmark::State& state) {
  Bench b(state);
  MazeContext ctx = b.Context();
  GenerateDFS(ctx);
  std::vector<uint16_t> carved(static_cast<std::size_t>(b.Cells()));
  for (std::size_t i = 0; i < carved.size(); ++i) {
    carved[i] = static_cast<uint16_t>(b.grid.Cells.Word(static_cast<int32_t>(i)) & AllWalls);
  }
  const MazeGrid& g = b.grid;
  const int32_t start = g.Cells.FlatIndex(g.StartRow, g.StartCol);
  const int32_t end = g.Cells.FlatIndex(g.EndRow, g.EndCol);
  std::vector<uint8_t> stack(carved.size());
  std::vector<uint16_t> cells = carved;
  DefaultRandom random{kSeed + 1};
  DefaultRandom same{kSeed + 1};
  Pacing same_pacing{same, b.idle, b.idle};
  MazeContext solve{b.grid, b.colors, b.schemes, b.surface, same_pacing, 0.0F, 0.0F, {}};
  SolveMaze(solve);
  reference::SolveMaze(cells, b.cols, start, end, random, stack);
  if (!SameCells(b.grid.Cells, cells, kSolverBits)) state.SkipWithError("not the saver's route");
  Measure(
      state, b, [&] { cells = carved; },
      [&] { reference::SolveMaze(cells, b.cols, start, end, random, stack); });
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
BENCHMARK(BM_ReferenceDFS)->Apply(Shapes);
BENCHMARK(BM_ReferenceKruskal)->Apply(Shapes);
BENCHMARK(BM_ReferenceSolve)->Apply(Shapes);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
