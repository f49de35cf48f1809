// Depth-first solver: a randomized depth-first search from the start cell to the end cell that
// keeps its whole state in the cell words. Path bits trace the current route, BackTrack bits mark
// every edge walked back over, always on both sides of the edge. Each advance and each retreat is
// drawn and delayed once. Assumes a perfect maze whose outer walls stand, so that every neighbour
// behind an open wall lies inside the grid.
#include "solver/solver.h"

#include <cassert>

#include "engine/render.h"
#include "engine/walls.h"

namespace quorvel {
namespace {

int32_t PathBit(int16_t dir) {
  return PathNorth << dir;
}
int32_t BackTrackBit(int16_t dir) {
  return BackTrackNorth << dir;
}

// Whether the neighbour at step from the current cell is offered: the wall on that side open, and
// the neighbour carrying neither Path nor BackTrack bits. Behind a standing wall the current cell
// is read in place of the neighbour and the wall test rejects the side anyway: the read stays
// inside the grid without a branch on the random outcome, which would be mispredicted often.
bool Unentered(const CellArray& cells, int32_t here, int32_t here_index, int32_t step,
               int32_t wall) {
  const bool standing = (here & wall) != 0;
  const int32_t next = cells.Word(standing ? here_index : here_index + step);
  return !standing & ((next & PathMask) == 0) & ((next & BackTrackMask) == 0);
}

}  // namespace

void SolveMaze(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  CellArray& cells = g.Cells;
  // Only a grid that this cycle's generator carved is solved: any other count (an uncarved grid
  // keeps the count of an earlier cycle, or 0) means there is nothing sound to walk.
  const int32_t cell_count = static_cast<int32_t>(g.Rows) * static_cast<int32_t>(g.Cols);
  if (cell_count == 0 || g.CellCount != cell_count) return;
  RefillWorkArray(g.MoveStack, static_cast<std::size_t>(g.CellCount), int8_t{0});
  const FlatSteps steps = FlatStepsFor(cells);

  int16_t row = g.StartRow;
  int16_t col = g.StartCol;
  int32_t here_index = cells.FlatIndex(row, col);
  const int32_t end_index = cells.FlatIndex(g.EndRow, g.EndCol);
  int32_t depth = 0;

  while (here_index != end_index) {
    const int32_t here = cells.Word(here_index);
    const Candidates& candidates = kCandidatesNorthFirst
        [TestBit(Unentered(cells, here, here_index, steps[DirNorth], WallNorth), 0) |
         TestBit(Unentered(cells, here, here_index, steps[DirEast], WallEast), 1) |
         TestBit(Unentered(cells, here, here_index, steps[DirSouth], WallSouth), 2) |
         TestBit(Unentered(cells, here, here_index, steps[DirWest], WallWest), 3)];

    if (candidates.Count != 0) {
      const int16_t d =
          candidates.Slot[static_cast<std::size_t>(ctx.pacing.RandomInt(candidates.Count))];
      assert(depth < cell_count);
      g.MoveStack[static_cast<std::size_t>(depth)] = d;
      ++depth;
      DrawPathStep(ctx, row, col, d);
      ctx.pacing.StepDelay(ctx.SolveDelay);
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      cells.Word(here_index) |= PathBit(d);
      row = static_cast<int16_t>(row + w.RowStep);
      col = static_cast<int16_t>(col + w.ColStep);
      here_index += steps[static_cast<std::size_t>(d)];
      cells.Word(here_index) |= PathBit(Opposite(d));
    } else {
      // Stuck at the start: the end is unreachable (never so in a perfect maze); stop rather than
      // read below the stack.
      if (depth == 0) break;
      --depth;
      const int16_t d = g.MoveStack[static_cast<std::size_t>(depth)];
      DrawBackTrack(ctx, row, col, d);
      ctx.pacing.StepDelay(ctx.SolveDelay);
      const int16_t back = Opposite(d);
      uint16_t& dead_end = cells.Word(here_index);
      dead_end = (dead_end & ~PathBit(back)) | BackTrackBit(back);
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      row = static_cast<int16_t>(row - w.RowStep);
      col = static_cast<int16_t>(col - w.ColStep);
      here_index -= steps[static_cast<std::size_t>(d)];
      uint16_t& returned = cells.Word(here_index);
      returned = (returned & ~PathBit(d)) | BackTrackBit(d);
    }
    ctx.pacing.PumpEvents();
  }
  DrawEndpoints(ctx);
}

}  // namespace quorvel
