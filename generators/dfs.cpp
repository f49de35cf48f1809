// Depth-first generator (recursive backtracker with an explicit stack of directions).
// Builds a perfect maze from a random start cell, erasing and delaying after every wall it opens;
// walking back out of dead ends is neither drawn nor delayed. The same random draws always give
// the same maze. Assumes a freshly laid-out grid: four walls and the border flags in every cell.
// A cell counts as unvisited exactly while all four of its walls stand, and the border flags alone
// keep every neighbour read inside the grid.
#include <cassert>

#include "engine/render.h"
#include "engine/walls.h"
#include "generators/generators.h"

namespace quorvel {
namespace {

// Whether the neighbour at step from the current cell is offered: no border flag on that side, and
// all four of its walls standing. Behind a border the current cell is read in place of the missing
// neighbour and the border test rejects the side anyway: the read stays inside the grid without a
// branch on the random outcome, which would be mispredicted often.
bool Unvisited(const CellArray& cells, int32_t here, int32_t here_index, int32_t step,
               int32_t edge) {
  const bool border = (here & edge) != 0;
  const int32_t next = cells.Word(border ? here_index : here_index + step);
  return !border & ((next & AllWalls) == AllWalls);
}

}  // namespace

void GenerateDFS(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  CellArray& cells = g.Cells;
  const int32_t cell_count = static_cast<int32_t>(g.Rows) * static_cast<int32_t>(g.Cols);
  g.CellCount = cell_count;
  RefillWorkArray(g.MoveStack, static_cast<std::size_t>(cell_count), int8_t{0});
  if (cell_count == 0) return;
  const FlatSteps steps = FlatStepsFor(cells);

  int32_t depth = 0;
  int32_t visited = 1;
  int16_t row = ctx.pacing.RandomInt(g.Rows);
  int16_t col = ctx.pacing.RandomInt(g.Cols);
  int32_t here_index = cells.FlatIndex(row, col);

  while (visited < cell_count) {
    const int32_t here = cells.Word(here_index);
    const Candidates& candidates = kCandidatesNorthFirst
        [TestBit(Unvisited(cells, here, here_index, steps[DirNorth], EdgeNorth), 0) |
         TestBit(Unvisited(cells, here, here_index, steps[DirEast], EdgeEast), 1) |
         TestBit(Unvisited(cells, here, here_index, steps[DirSouth], EdgeSouth), 2) |
         TestBit(Unvisited(cells, here, here_index, steps[DirWest], EdgeWest), 3)];

    if (candidates.Count != 0) {
      const int16_t d =
          candidates.Slot[static_cast<std::size_t>(ctx.pacing.RandomInt(candidates.Count))];
      assert(depth < cell_count);
      g.MoveStack[static_cast<std::size_t>(depth)] = d;
      ++depth;
      EraseWall(ctx, row, col, d);
      ctx.pacing.StepDelay(ctx.GenDelay);
      OpenWallAt(cells, here_index, d, steps);
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      row = static_cast<int16_t>(row + w.RowStep);
      col = static_cast<int16_t>(col + w.ColStep);
      here_index += steps[static_cast<std::size_t>(d)];
      ++visited;
    } else {
      // The grid is connected, so the stack cannot run empty before every cell is visited.
      assert(depth > 0);
      --depth;
      const auto d = static_cast<std::size_t>(g.MoveStack[static_cast<std::size_t>(depth)]);
      row = static_cast<int16_t>(row - kWallClearing[d].RowStep);
      col = static_cast<int16_t>(col - kWallClearing[d].ColStep);
      here_index -= steps[d];
    }
    ctx.pacing.PumpEvents();
  }
}

}  // namespace quorvel
