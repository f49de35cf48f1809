// Kruskal generator (randomized Kruskal's algorithm over the interior walls).
// Picks walls at random without repetition and opens a wall only when the cells beside it are not
// yet connected, erasing it and delaying once; a wall between connected cells is dropped unseen.
// Union by size with full path compression tells the sets apart. The result is a perfect maze,
// the same one for the same random draws. Assumes a freshly laid-out, fully walled grid.
#include <cassert>
#include <vector>

#include "engine/render.h"
#include "engine/walls.h"
#include "generators/generators.h"

namespace quorvel {
namespace {

constexpr int32_t kSingleCellSet = -1;

// One interior wall, named from the cell east or south of it, packed into one word: its column
// (bits 0 to 15), its row (bits 16 to 30) and whether it is the cell's north wall (bit 31; the
// west wall otherwise). A random pick from the list misses the caches on large grids, and the
// smaller the entry the fewer pages the list spans.
class Edge {
 public:
  explicit Edge(uint32_t word) : word_(word) {}
  Edge(int32_t col, int32_t row, int16_t dir)
      : word_(static_cast<uint32_t>(col) | (static_cast<uint32_t>(row) << kRowShift) |
              (dir == DirNorth ? kNorthBit : 0U)) {}
  uint32_t Word() const { return word_; }
  int16_t Col() const { return static_cast<int16_t>(word_ & kColMask); }
  int16_t Row() const { return static_cast<int16_t>((word_ & ~kNorthBit) >> kRowShift); }
  int16_t Dir() const { return North() != 0 ? DirNorth : DirWest; }
  int32_t Own(int32_t cols) const { return Col() + Row() * cols; }
  // The flat index of the cell on the other side: one row up for a north wall, one column left
  // for a west wall. Arithmetic rather than a choice: which kind of wall comes next is random, and
  // a branch on it would be mispredicted half the time.
  int32_t Other(int32_t own, int32_t cols) const { return own - 1 - (cols - 1) * North(); }

 private:
  static constexpr uint32_t kColMask = 0xFFFFU;
  static constexpr unsigned kRowShift = 16;
  static constexpr uint32_t kNorthBit = 1U << 31U;
  int32_t North() const { return static_cast<int32_t>(word_ >> 31U); }
  uint32_t word_;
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
  std::vector<uint32_t>& edges = g.EdgeList;
  edges.assign(static_cast<std::size_t>(2 * g.CellCount - cols - rows), 0);
  int32_t left = 0;
  int32_t joins = 1;
  const FlatSteps steps = FlatStepsFor(g.Cells);

  // UnionParent and Cells share the flat index col + row * cols.
  for (int32_t col = 0; col < cols; ++col) {
    for (int32_t row = 0; row < rows; ++row) {
      g.UnionParent[static_cast<std::size_t>(col + row * cols)] = kSingleCellSet;
      if (col > 0) edges[static_cast<std::size_t>(left++)] = Edge(col, row, DirWest).Word();
      if (row > 0) edges[static_cast<std::size_t>(left++)] = Edge(col, row, DirNorth).Word();
    }
  }
  g.CellCount = rows * cols;

  while (joins < g.CellCount) {
    // Two or more sets remain, so some wall between two of them is still in the list.
    assert(left > 0);
    const int32_t e = ctx.pacing.RandomLong(left);
    --left;
    const Edge wall(edges[static_cast<std::size_t>(e)]);
    if (e != left) edges[static_cast<std::size_t>(e)] = edges[static_cast<std::size_t>(left)];

    const int32_t own = wall.Own(cols);
    const int32_t a = FindSet(g.UnionParent, own);
    const int32_t b = FindSet(g.UnionParent, wall.Other(own, cols));
    if (a != b) {
      UnionSets(g.UnionParent, a, b);
      ++joins;
      const int16_t dir = wall.Dir();
      OpenWallAt(g.Cells, own, dir, steps);
      EraseWall(ctx, wall.Row(), wall.Col(), dir);
      Pacing::StepDelay(ctx.GenDelay);
    }
    ctx.pacing.PumpEvents();
  }
}

}  // namespace quorvel
