// Depth-first generator (recursive backtracker with an explicit stack of directions).
// Builds a perfect maze from a random start cell, erasing and delaying after every wall it opens;
// walking back out of dead ends is neither drawn nor delayed. The same random draws always give
// the same maze. Assumes a freshly laid-out grid: four walls and the border flags in every cell.
// A cell counts as unvisited exactly while all four of its walls stand, and the border flags alone
// keep every neighbour read inside the grid.
#include <cassert>

#include "engine/render.h"
#include "generators/generators.h"
#include "generators/walls.h"

namespace quorvel {
namespace {

// The border flag that forbids a step in each direction, in direction order.
constexpr int32_t kEdgeFor[kDirectionCount] = {EdgeNorth, EdgeEast, EdgeSouth, EdgeWest};

}  // namespace

void GenerateDFS(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  CellArray& cells = g.Cells;
  g.CellCount = static_cast<int32_t>(g.Rows) * static_cast<int32_t>(g.Cols);
  g.MoveStack.assign(static_cast<std::size_t>(g.CellCount), 0);
  if (g.CellCount == 0) return;

  int32_t depth = 0;
  int32_t visited = 1;
  int16_t row = ctx.pacing.RandomInt(g.Rows);
  int16_t col = ctx.pacing.RandomInt(g.Cols);
  Candidates candidates;

  while (visited < g.CellCount) {
    candidates.Clear();
    const int32_t here = cells(row, col);
    for (int16_t d = 0; d < kDirectionCount; ++d) {
      if ((here & kEdgeFor[d]) != 0) continue;
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      if ((cells(row + w.RowStep, col + w.ColStep) & AllWalls) == AllWalls) candidates.Append(d);
    }

    if (candidates.Count != 0) {
      const int16_t d =
          candidates.Slot[static_cast<std::size_t>(ctx.pacing.RandomInt(candidates.Count))];
      assert(depth < g.CellCount);
      g.MoveStack[static_cast<std::size_t>(depth)] = d;
      ++depth;
      EraseWall(ctx, row, col, d);
      Pacing::StepDelay(ctx.GenDelay);
      OpenWall(cells, row, col, d);
      const WallClearing& w = kWallClearing[static_cast<std::size_t>(d)];
      row = static_cast<int16_t>(row + w.RowStep);
      col = static_cast<int16_t>(col + w.ColStep);
      ++visited;
    } else {
      // The grid is connected, so the stack cannot run empty before every cell is visited.
      assert(depth > 0);
      --depth;
      const WallClearing& w =
          kWallClearing[static_cast<std::size_t>(g.MoveStack[static_cast<std::size_t>(depth)])];
      row = static_cast<int16_t>(row - w.RowStep);
      col = static_cast<int16_t>(col - w.ColStep);
    }
    ctx.pacing.PumpEvents();
  }
}

}  // namespace quorvel
