// What showing costs on a Wayland compositor: depth-first generation steps per second at zero
// delay and at speed 1 (1,001 counted iterations a step), each once on the raster alone (no
// presenter, a pump that does nothing) and once on the Wayland backend's full-screen surfaces
// (drawing into the shared-memory buffer, every step's pump, commits paced by frame callbacks). Run
// it in a Wayland session, e.g. under headless sway with bench/run_wayland_bench.sh. Prints one
// line per case.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/idle_doubles.h"
#include "engine/colors.h"
#include "engine/layout.h"
#include "engine/maze_context.h"
#include "engine/raster.h"
#include "engine/render.h"
#include "generators/generators.h"
#include "platform/gtk/no_dialogs.h"
#include "platform/wayland/wayland_backend.h"
#include "platform/wayland/wayland_main.h"
#include "shell/backend_host.h"

namespace quorvel {
namespace {

constexpr int16_t kCellSize = 4;
constexpr int kRounds = 5;
constexpr uint32_t kSeed = 7;
constexpr int kMaxSetupPumps = 2000;
constexpr float kSpeedOneDelay = 1000.0F;  // GenDelay at speed 1

// Steps per second of depth-first generation on the surface with the step delay, pumping through
// `pump`.
double StepsPerSecond(RasterSurface& surface, EventPump& pump, Clock& clock, float delay) {
  DefaultRandom random(kSeed);
  Pacing pacing(random, pump, clock);
  MazeGrid grid;
  ColorRoles colors;
  SchemeTable schemes{};
  FillSchemeColors(schemes);
  CycleSettings settings;
  settings.MinCellSize = kCellSize;
  settings.MaxCellSize = kCellSize;
  MazeContext ctx{grid, colors, schemes, surface, pacing, delay, delay, settings};
  double steps = 0;
  double seconds = 0;
  for (int round = 0; round < kRounds; ++round) {
    if (!SetupMaze(ctx)) return 0;
    surface.Clear();
    DrawGrid(ctx);
    const auto start = std::chrono::steady_clock::now();
    GenerateDFS(ctx);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    steps += static_cast<double>(grid.Rows) * grid.Cols - 1;
  }
  return steps / seconds;
}

int Run() {
  wl_display* display = ConnectWayland();
  if (display == nullptr) {
    std::fprintf(stderr, "wayland_bench: no Wayland compositor answers\n");
    return EXIT_FAILURE;
  }
  NoDialogs dialogs;
  WaylandLaunch launch;
  launch.command_line = "/s";
  WaylandBackend backend(display, launch);
  BackendHost host(backend, dialogs, launch.command_line, 1);
  NoWindowEvents events;
  host.CreateSaverWindow(events);
  host.ShowSaverWindow();
  RasterSurface shown;
  for (int i = 0; i < kMaxSetupPumps && shown.Width() == 0; ++i) {
    host.PumpEvents();
    if (i == 0) {
      const ClientSize size = host.SaverClientSize();
      shown.Resize(size.width, size.height);
      host.AttachSurface(shown);
    }
  }
  for (int i = 0; i < kMaxSetupPumps / 10; ++i) host.WaitForInput(0.01);

  RasterSurface alone(shown.Width(), shown.Height());
  IdlePump idle;
  std::printf("surface %d x %d, cells of %d pixels, depth-first generation\n", shown.Width(),
              shown.Height(), kCellSize);
  for (const float delay : {0.0F, kSpeedOneDelay}) {
    const double raster = StepsPerSecond(alone, idle, idle, delay);
    const double wayland = StepsPerSecond(shown, host, host, delay);
    const char* name = delay == 0.0F ? "zero delay" : "speed 1   ";
    std::printf("%s  raster alone %10.0f steps/s, Wayland backend %10.0f steps/s (%.0f%%)\n", name,
                raster, wayland, 100.0 * wayland / raster);
  }
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace quorvel

int main() {
  return quorvel::Run();
}
