// Kruskal generator (randomized Kruskal's algorithm over the interior walls).
// Picks walls at random without repetition and opens a wall only when the cells beside it are not
// yet connected, erasing it and delaying once; a wall between connected cells is dropped unseen.
// Union by size with full path compression tells the sets apart. The result is a perfect maze,
// the same one for the same random draws. Assumes a freshly laid-out, fully walled grid.
#include <cassert>
#include <vector>

#include "engine/render.h"
#include "generators/generators.h"
#include "generators/walls.h"

namespace quorvel {
namespace {

constexpr int32_t kSingleCellSet = -1;

// One interior wall, named from the cell east or south of it: DirWest or DirNorth.
struct Edge {
  int16_t Col;
  int16_t Row;
  int16_t Dir;
};

}  // namespace

int32_t FindSet(std::vector<int32_t>& parent, int32_t x) {
  // Two passes instead of recursion, with the same result: find the root, then point every cell
  // on the path from x straight at it.
  int32_t root = x;
  while (parent[static_cast<std::size_t>(root)] >= 0) root = parent[static_cast<std::size_t>(root)];
  while (x != root) {
    int32_t& link = parent[static_cast<std::size_t>(x)];
    x = link;
    link = root;
  }
  return root;
}

void UnionSets(std::vector<int32_t>& parent, int32_t a, int32_t b) {
  assert(a != b && parent[static_cast<std::size_t>(a)] < 0 &&
         parent[static_cast<std::size_t>(b)] < 0);
  int32_t& pa = parent[static_cast<std::size_t>(a)];
  int32_t& pb = parent[static_cast<std::size_t>(b)];
  // Sizes are stored negated: on a tie a, the set of the wall's own cell, stays the root.
  if (pa <= pb) {
    pa += pb;
    pb = a;
  } else {
    pb += pa;
    pa = b;
  }
}

void GenerateKruskal(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  const int32_t rows = g.Rows;
  const int32_t cols = g.Cols;
  g.CellCount = rows * cols;
  if (g.CellCount == 0) return;
  g.UnionParent.assign(static_cast<std::size_t>(g.CellCount) + 1, 0);
  // A single cell has no interior wall: the list is empty and the loop below asks for no pass.
  std::vector<Edge> edges(static_cast<std::size_t>(2 * g.CellCount - cols - rows));
  int32_t left = 0;
  int32_t joins = 1;
  const FlatSteps steps = FlatStepsFor(g.Cells);

  for (int32_t col = 0; col < cols; ++col) {
    for (int32_t row = 0; row < rows; ++row) {
      g.UnionParent[static_cast<std::size_t>(col + row * cols)] = kSingleCellSet;
      if (col > 0) {
        edges[static_cast<std::size_t>(left++)] = {static_cast<int16_t>(col),
                                                   static_cast<int16_t>(row), DirWest};
      }
      if (row > 0) {
        edges[static_cast<std::size_t>(left++)] = {static_cast<int16_t>(col),
                                                   static_cast<int16_t>(row), DirNorth};
      }
    }
  }
  g.CellCount = rows * cols;

  while (joins < g.CellCount) {
    // Two or more sets remain, so some wall between two of them is still in the list.
    assert(left > 0);
    const int32_t e = ctx.pacing.RandomLong(left);
    --left;
    const Edge wall = edges[static_cast<std::size_t>(e)];
    if (e != left) edges[static_cast<std::size_t>(e)] = edges[static_cast<std::size_t>(left)];

    // UnionParent and Cells share the flat index col + row * cols.
    const int32_t own = wall.Col + wall.Row * cols;
    const int32_t other = own + steps[static_cast<std::size_t>(wall.Dir)];
    const int32_t a = FindSet(g.UnionParent, own);
    const int32_t b = FindSet(g.UnionParent, other);
    if (a != b) {
      UnionSets(g.UnionParent, a, b);
      ++joins;
      OpenWallAt(g.Cells, own, wall.Dir, steps);
      EraseWall(ctx, wall.Row, wall.Col, wall.Dir);
      Pacing::StepDelay(ctx.GenDelay);
    }
    ctx.pacing.PumpEvents();
  }
}

}  // namespace quorvel
