// Depth-first solver: a randomized depth-first search from the start cell to the end cell that
// keeps its whole state in the cell words. Path bits trace the current route, BackTrack bits mark
// every edge walked back over, always on both sides of the edge. Each advance and each retreat is
// drawn and delayed once. Assumes a perfect maze whose outer walls stand, so that every neighbour
// behind an open wall lies inside the grid.
#include "solver/solver.h"

#include <cassert>

#include "engine/render.h"
#include "generators/walls.h"

namespace quorvel {
namespace {

int32_t PathBit(int16_t dir) {
  return PathNorth << dir;
}
int32_t BackTrackBit(int16_t dir) {
  return BackTrackNorth << dir;
}

}  // namespace

void SolveMaze(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  CellArray& cells = g.Cells;
  // Only a grid that this cycle's generator carved is solved: any other count (an uncarved grid
  // keeps the count of an earlier cycle, or 0) means there is nothing sound to walk.
  const int32_t cell_count = static_cast<int32_t>(g.Rows) * static_cast<int32_t>(g.Cols);
  if (cell_count == 0 || g.CellCount != cell_count) return;
  g.MoveStack.assign(static_cast<std::size_t>(g.CellCount), 0);

  int16_t row = g.StartRow;
  int16_t col = g.StartCol;
  int32_t depth = 0;
  Candidates candidates;

  while (row != g.EndRow || col != g.EndCol) {
    candidates.Clear();
    const int32_t here = cells(row, col);
    for (int16_t d = 0; d < kDirectionCount; ++d) {
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      if ((here & w.OwnBit) != 0) continue;
      const int32_t next = cells(row + w.RowStep, col + w.ColStep);
      if ((next & PathMask) == 0 && (next & BackTrackMask) == 0) candidates.Append(d);
    }

    if (candidates.Count != 0) {
      const int16_t d =
          candidates.Slot[static_cast<std::size_t>(ctx.pacing.RandomInt(candidates.Count))];
      assert(depth < g.CellCount);
      g.MoveStack[static_cast<std::size_t>(depth)] = d;
      ++depth;
      DrawPathStep(ctx, row, col, d);
      Pacing::StepDelay(ctx.SolveDelay);
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      cells(row, col) |= PathBit(d);
      row = static_cast<int16_t>(row + w.RowStep);
      col = static_cast<int16_t>(col + w.ColStep);
      cells(row, col) |= PathBit(Opposite(d));
    } else {
      // Stuck at the start: the end is unreachable (never so in a perfect maze); stop rather than
      // read below the stack.
      if (depth == 0) break;
      --depth;
      const int16_t d = g.MoveStack[static_cast<std::size_t>(depth)];
      DrawBackTrack(ctx, row, col, d);
      Pacing::StepDelay(ctx.SolveDelay);
      const int16_t back = Opposite(d);
      int32_t& dead_end = cells(row, col);
      dead_end = (dead_end & ~PathBit(back)) | BackTrackBit(back);
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      row = static_cast<int16_t>(row - w.RowStep);
      col = static_cast<int16_t>(col - w.ColStep);
      int32_t& returned = cells(row, col);
      returned = (returned & ~PathBit(d)) | BackTrackBit(d);
    }
    ctx.pacing.PumpEvents();
  }
  DrawEndpoints(ctx);
}

}  // namespace quorvel
