// What the X11 backend costs an animation step: the depth-first generator at the smallest delay
// (speed 1, a thousand counted iterations a step) drawing on a full-screen saver window, against
// the same generator on the raster alone and against the counted loop alone; and the CPU a pause
// takes on that window; and what a pump with nothing to do and a 2-pixel maze's scattered drawn
// step cost on it. Needs an X display (DISPLAY; Xvfb will do): without one the X11 cases are
// skipped; run it on a 1920 x 1080 screen to compare like with like (the scattered steps on a
// 3840 x 2160 one too). steps_per_second counts the
// carved walls a second; x_counted_loop is a step's time over the counted loop's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "bench/idle_doubles.h"
#include "engine/colors.h"
#include "engine/layout.h"
#include "engine/maze_context.h"
#include "engine/raster.h"
#include "engine/render.h"
#include "generators/generators.h"
#include "platform/gtk/no_dialogs.h"
#include "platform/x11/open_host.h"
#include "shell/frm_ss_main.h"

namespace quorvel {
namespace {

constexpr uint32_t kSeed = 7;
constexpr int16_t kCellSize = 10;
constexpr float kSlowestSpeed = 1.0F;  // the smallest delay
constexpr float kPauseSeconds = 2.0F;
constexpr int kCountedLoops = 10000;
constexpr Color kPassage = Rgb(255, 255, 255);
// About as many walls as the saver opens in a display frame at 2-pixel cells on a 4K screen.
constexpr int kWallsPerFrame = 1500;
constexpr double kNanosPerSecond = 1e9;
// The raster alone is as large as the full-HD screen the figures are measured on.
constexpr int kRasterWidth = 1920;
constexpr int kRasterHeight = 1080;

using Clk = std::chrono::steady_clock;

// A full-screen saver window with pctMaze attached, as the saver has it once activated.
struct Screen {
  bool Open() {
    session = OpenX11Host(LaunchArgs{}, dialogs);
    if (session == nullptr) return false;
    host = &session->host();
    host->CreateSaverWindow(events);
    host->ShowSaverWindow();
    host->SetSaverMaximized();
    host->PumpEvents();
    const ClientSize size = host->SaverClientSize();
    surface.Resize(size.width, size.height);
    host->AttachSurface(surface);
    host->SetAutoRedraw(true);
    return true;
  }
  NoDialogs dialogs;
  NoWindowEvents events;
  std::unique_ptr<X11Session> session;
  Host* host = nullptr;
  RasterSurface surface;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / kNanosPerSecond;
}

// The counted loop of one step at speed 1, alone.
void BM_CountedLoop(benchmark::State& state) {
  const float delay = DelayForSpeed(kSlowestSpeed);
  for (auto _ : state) {
    for (int i = 0; i < kCountedLoops; ++i) benchmark::DoNotOptimize(Pacing::CountedLoop(delay));
  }
  state.SetItemsProcessed(state.iterations() * kCountedLoops);
}

// Carves mazes of 10-pixel cells on `surface` through `pump`, timing the generator alone.
void CarveMazes(benchmark::State& state, Surface& surface, EventPump& pump, Clock& clock) {
  DefaultRandom random(kSeed);
  Pacing pacing(random, pump, clock);
  MazeGrid grid;
  ColorRoles colors;
  SchemeTable schemes{};
  FillSchemeColors(schemes);
  CycleSettings settings;
  settings.MinCellSize = kCellSize;
  settings.MaxCellSize = kCellSize;
  MazeContext ctx{grid, colors,  schemes, surface, pacing, DelayForSpeed(kSlowestSpeed),
                  0.0F, settings};
  double seconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetupMaze(ctx);
    surface.Clear();
    DrawGrid(ctx);
    state.ResumeTiming();
    const auto start = Clk::now();
    GenerateDFS(ctx);
    seconds += std::chrono::duration<double>(Clk::now() - start).count();
    steps += grid.CellCount - 1;  // one carved wall drawn for every cell but the first
  }
  const double loop_ns = [] {
    const float delay = DelayForSpeed(kSlowestSpeed);
    const auto start = Clk::now();
    for (int i = 0; i < kCountedLoops; ++i) benchmark::DoNotOptimize(Pacing::CountedLoop(delay));
    return std::chrono::duration<double, std::nano>(Clk::now() - start).count() / kCountedLoops;
  }();
  const double step_ns = seconds * kNanosPerSecond / static_cast<double>(steps);
  state.counters["steps_per_second"] = static_cast<double>(steps) / seconds;
  state.counters["ns_per_step"] = step_ns;
  state.counters["x_counted_loop"] = step_ns / loop_ns;
}

void BM_StepsOnRaster(benchmark::State& state) {
  RasterSurface surface(kRasterWidth, kRasterHeight);
  IdlePump idle;
  CarveMazes(state, surface, idle, idle);
}

void BM_StepsOnX11Window(benchmark::State& state) {
  Screen screen;
  if (!screen.Open()) {
    state.SkipWithError("no X display");
    return;
  }
  CarveMazes(state, screen.surface, *screen.host, *screen.host);
}

// A pause of two seconds on the saver window, with its share of one core.
void BM_PauseOnX11Window(benchmark::State& state) {
  Screen screen;
  if (!screen.Open()) {
    state.SkipWithError("no X display");
    return;
  }
  DefaultRandom random(kSeed);
  Pacing pacing(random, *screen.host, *screen.host);
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    const auto start = Clk::now();
    pacing.Pause(kPauseSeconds);
    wall += std::chrono::duration<double>(Clk::now() - start).count();
    cpu += ProcessCpuSeconds() - cpu0;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
}

// A pump with nothing to do, as the engine makes one after every step: most of them only look at
// what Xlib has read, one a millisecond asks the server.
void BM_EmptyPumpOnX11Window(benchmark::State& state) {
  Screen screen;
  if (!screen.Open()) {
    state.SkipWithError("no X display");
    return;
  }
  for (auto _ : state) screen.host->PumpEvents();
  state.SetItemsProcessed(state.iterations());
}

// A 2-pixel Kruskal maze's drawn steps on the whole screen, a display frame's worth at a time:
// each opens a wall (1 x 2 or 2 x 1 pixels) somewhere at random and pumps; then the frame goes to
// the server, as before a wait. Figures are per wall.
void BM_ScatteredWallsOnX11Window(benchmark::State& state) {
  Screen screen;
  if (!screen.Open()) {
    state.SkipWithError("no X display");
    return;
  }
  RasterSurface& surface = screen.surface;
  const int cols = surface.Width() / 2 - 1;
  const int rows = surface.Height() / 2 - 1;
  uint32_t seed = kSeed;
  const auto next = [&seed](int n) {
    seed = seed * 1664525U + 1013904223U;
    return static_cast<int>((seed >> 8U) % static_cast<uint32_t>(n));
  };
  for (auto _ : state) {
    for (int i = 0; i < kWallsPerFrame; ++i) {
      const auto x = static_cast<float>(2 * next(cols) + 1);
      const auto y = static_cast<float>(2 * next(rows) + 1);
      const bool across = next(2) == 0;
      surface.FilledBox(x, y, across ? x + 1 : x, across ? y : y + 1, kPassage);
      screen.host->PumpEvents();
    }
    screen.host->WaitForInput(0.0);
  }
  state.SetItemsProcessed(state.iterations() * kWallsPerFrame);
}

BENCHMARK(BM_CountedLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyPumpOnX11Window)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ScatteredWallsOnX11Window)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepsOnRaster)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StepsOnX11Window)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PauseOnX11Window)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
