// The steps per second the saver window shows at the smallest step delay, against the same steps
// drawn on the raster alone. Both carve depth-first mazes over the whole screen with the delay of
// the fastest speed; the first on the Win32 host's saver window (its pump once per step, the
// changes shown once per display frame), the second on a raster that nobody shows, with a pump
// that does nothing. They take turns, each for the given seconds, and print one line each:
//   window <steps per second>
//   raster <steps per second>
// Usage: quorvel-step-bench [cell size in pixels] [seconds per turn] [turns]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/colors.h"
#include "engine/layout.h"
#include "engine/maze_context.h"
#include "engine/raster.h"
#include "engine/render.h"
#include "generators/generators.h"

#include "bench/idle_doubles.h"
#include "platform/win32/win32_host.h"

namespace quorvel {
namespace {

constexpr int kDefaultCellSize = 4;
constexpr double kDefaultSeconds = 3.0;
constexpr int kDefaultTurns = 3;
constexpr float kSmallestDelay = 1000.0F;
constexpr uint32_t kSeed = 7;
constexpr int16_t kScheme = 1;

using Steady = std::chrono::steady_clock;

// Carves mazes on `surface`, pumping `pump`, for about `seconds`; the carved walls per second.
double StepsPerSecond(RasterSurface& surface, EventPump& pump, Clock& clock, int cell_size,
                      double seconds) {
  DefaultRandom random{kSeed};
  Pacing pacing{random, pump, clock};
  SchemeTable schemes{};
  FillSchemeColors(schemes);
  ColorRoles colors;
  MazeGrid grid;
  MazeContext ctx{grid, colors, schemes, surface, pacing, kSmallestDelay, kSmallestDelay, {}};
  const auto cell = static_cast<int16_t>(cell_size);
  const auto rows = static_cast<int16_t>(surface.Height() / cell_size - 1);
  const auto cols = static_cast<int16_t>(surface.Width() / cell_size - 1);
  long long steps = 0;
  double spent = 0;
  while (spent < seconds) {
    ChooseColors(colors, schemes, pacing, surface);
    colors.Scheme = kScheme;
    LayOutCells(grid, rows, cols);
    PlaceCorners(grid, 0);
    grid.CellSize = cell;
    grid.OriginX = cell;
    grid.OriginY = cell;
    grid.PathInset = static_cast<int16_t>(cell / 3);
    grid.PathWidth = static_cast<int16_t>(cell - 1 - 2 * grid.PathInset);
    surface.Clear();
    DrawGrid(ctx);
    pump.WaitForInput(0);
    const Steady::time_point start = Steady::now();
    GenerateDFS(ctx);
    spent += std::chrono::duration<double>(Steady::now() - start).count();
    steps += grid.CellCount - 1;
  }
  return static_cast<double>(steps) / spent;
}

int Run(HINSTANCE instance, int argc, char** argv) {
  const int cell_size = argc > 1 ? std::atoi(argv[1]) : kDefaultCellSize;
  const double seconds = argc > 2 ? std::atof(argv[2]) : kDefaultSeconds;
  const int turns = argc > 3 ? std::atoi(argv[3]) : kDefaultTurns;
  if (cell_size < 2 || seconds <= 0 || turns < 1) {
    std::fprintf(stderr, "usage: quorvel-step-bench [cell size >= 2] [seconds] [turns]\n");
    return 2;
  }
  Win32Host host(instance);
  NoWindowEvents events;
  host.CreateSaverWindow(events);
  host.ShowSaverWindow();
  host.PumpEvents();
  const ClientSize size = host.SaverClientSize();
  RasterSurface shown(static_cast<int>(size.width), static_cast<int>(size.height));
  host.SetAutoRedraw(true);
  host.AttachSurface(shown);
  RasterSurface unseen(shown.Width(), shown.Height());
  IdlePump idle;
  for (int turn = 0; turn < turns; ++turn) {
    std::printf("window %.0f\n", StepsPerSecond(shown, host, host, cell_size, seconds));
    std::printf("raster %.0f\n", StepsPerSecond(unseen, idle, host, cell_size, seconds));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  const int status = quorvel::Run(GetModuleHandleA(nullptr), argc, argv);
  // As the saver does: end without waiting for the window system to take the window down.
  ExitProcess(static_cast<UINT>(status));
}
