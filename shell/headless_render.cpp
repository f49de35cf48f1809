/*
 * Draws one maze cycle into the caller's HeadlessMaze, with a stub in place of the event pump and
 * clock. The surface is sized and the colour table filled before the cycle runs, and its result is
 * stored beside the picture.
 */
#include "shell/headless_render.h"

#include "engine/colors.h"
#include "generators/generators.h"
#include "solver/solver.h"

namespace quorvel {
namespace {

constexpr MazeAlgorithms kAlgorithms{GenerateDFS, GeneratePrim, GenerateKruskal, SolveMaze};

// Nothing to pump and no time passing: the stopped cycle never pauses.
class NoEvents final : public EventPump, public Clock {
 public:
  void PumpEvents() override {}
  void WaitForInput(double) override {}
  // The clock stands still, so a loop waiting for it to advance would never end.
  float Timer() override { return 0.0F; }
  double Monotonic() override { return 0.0; }
};

}  // namespace

void RenderHeadless(const HeadlessOptions& options, HeadlessMaze& maze) {
  maze.Surface.Resize(options.Width, options.Height);
  FillSchemeColors(maze.SchemeColors);
  DefaultRandom random(options.Seed);
  NoEvents events;
  Pacing pacing(random, events, events);

  CycleSettings settings;
  settings.Algorithm = options.Algorithm;
  // Not taken from the options; Stage is the caller's way to stop earlier.
  settings.ShowSolve = true;
  settings.ShowBackTracks = options.ShowBackTracks;
  settings.MinCellSize = options.MinCellSize;
  settings.MaxCellSize = options.MaxCellSize;
  MazeContext ctx{maze.Grid, maze.Colors, maze.SchemeColors, maze.Surface, pacing,
                  0.0F,      0.0F,        settings};
  maze.Result = RunOneCycle(ctx, kAlgorithms, options.Stage);
}

}  // namespace quorvel
