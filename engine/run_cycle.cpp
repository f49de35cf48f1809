#include "engine/run_cycle.h"

#include "engine/layout.h"
#include "engine/render.h"

namespace quorvel {
namespace {

constexpr int16_t kAlgorithmChoices = 3;

MazeStep GeneratorFor(const MazeAlgorithms& algorithms, int16_t algorithm) {
  switch (algorithm) {
    case 1:
      return algorithms.GenerateDFS;
    case 2:
      return algorithms.GeneratePrim;
    case 3:
      return algorithms.GenerateKruskal;
    default:
      return nullptr;
  }
}

}  // namespace

CycleResult RunOneCycle(MazeContext& ctx, const MazeAlgorithms& algorithms, CycleStage stop_after) {
  CycleResult result;
  result.laid_out = SetupMaze(ctx);
  ctx.surface.Clear();
  if (!result.laid_out) {
    // Too small for one cell: nothing to carve, but the window stays responsive.
    if (stop_after == CycleStage::Complete) ctx.pacing.Pause(ctx.settings.GenPause);
    return result;
  }
  DrawGrid(ctx);
  if (stop_after == CycleStage::Grid) return result;

  // Drawn in every cycle, so a fixed algorithm leaves the random sequence as a random one would.
  const int16_t t = static_cast<int16_t>(ctx.pacing.RandomInt(kAlgorithmChoices) + 1);
  const int16_t a = ctx.settings.Algorithm == 0 ? t : ctx.settings.Algorithm;
  const MazeStep generate = GeneratorFor(algorithms, a);
  if (generate != nullptr) {
    generate(ctx);
    result.algorithm = a;
  }
  DrawEndpoints(ctx);
  if (stop_after == CycleStage::Generated) return result;
  if (stop_after == CycleStage::Complete) ctx.pacing.Pause(ctx.settings.GenPause);

  // Without a generator the grid is uncarved and the solver would find no way out of the start.
  if (ctx.settings.ShowSolve && generate != nullptr && algorithms.SolveMaze != nullptr) {
    algorithms.SolveMaze(ctx);
    if (stop_after == CycleStage::Solved) return result;
    ctx.pacing.Pause(ctx.settings.SolvePause);
  }
  return result;
}

}  // namespace quorvel
