// Kruskal generator (randomized Kruskal's algorithm over the interior walls).
// Picks walls at random without repetition and opens a wall only when the cells beside it are not
// yet connected, erasing it and delaying once; a wall between connected cells is dropped unseen.
// Union by size with full path compression tells the sets apart. The result is a perfect maze,
// the same one for the same random draws. Assumes a freshly laid-out, fully walled grid.
#include <cassert>
#include <cstddef>
#include <vector>

#include "engine/render.h"
#include "engine/walls.h"
#include "generators/generators.h"
#include "generators/packed_entries.h"
#include "generators/union_find.h"

namespace quorvel {
namespace {

// One interior wall, named from the cell east or south of it: that cell's flat index and, in the
// top bit, whether it is the cell's north wall (the west wall otherwise), in as few bytes as the
// grid's size allows. A random pick from the list misses the caches on large grids, and the list
// is the generator's largest array: the smaller the entry the fewer pages it spans.
template <std::size_t Bytes>
class Edge {
 public:
  static constexpr unsigned kNorthShift = Bytes * 8 - 1;
  // Grids with fewer cells than this have every flat index below the north bit.
  static constexpr int64_t kCellLimit = int64_t{1} << kNorthShift;

  Edge(int32_t own, int16_t dir)
      : word_(static_cast<uint32_t>(own) | (dir == DirNorth ? uint32_t{1} << kNorthShift : 0U)) {}
  // The wall stored at `from`.
  explicit Edge(const uint8_t* from) : word_(PackedEntry<Bytes>::Load(from)) {}
  void StoreTo(uint8_t* to) const { PackedEntry<Bytes>::Store(to, word_); }
  int32_t Own() const { return static_cast<int32_t>(word_ & ((uint32_t{1} << kNorthShift) - 1)); }
  int16_t Dir() const { return North() != 0 ? DirNorth : DirWest; }
  // The flat index of the cell on the other side: one row up for a north wall, one column left
  // for a west wall. Arithmetic rather than a choice: which kind of wall comes next is random, and
  // a branch on it would be mispredicted half the time.
  int32_t Other(int32_t own, int32_t cols) const { return own - 1 - (cols - 1) * North(); }

 private:
  int32_t North() const { return static_cast<int32_t>(word_ >> kNorthShift); }
  uint32_t word_;
};

// The wall list in the grid's EdgeList, Bytes bytes a wall.
template <std::size_t Bytes>
class WallList {
 public:
  WallList(std::vector<uint8_t>& bytes, std::size_t walls) : bytes_(bytes) {
    // Every entry is written before it is read.
    RefillWorkArray(bytes_, walls * Bytes + PackedEntry<Bytes>::PaddingBytes, uint8_t{0});
  }
  Edge<Bytes> operator[](std::size_t i) const { return Edge<Bytes>(Address(i)); }
  const uint8_t* Address(std::size_t i) const { return bytes_.data() + i * Bytes; }
  void Set(std::size_t i, const Edge<Bytes>& wall) { wall.StoreTo(bytes_.data() + i * Bytes); }

 private:
  std::vector<uint8_t>& bytes_;
};

// How many picks ahead the loop asks for what a pick will read, so that it arrives while the picks
// before it are handled: a pick's wall list entry first, then, once that entry has likely arrived,
// the union-find links and the cell words of the wall's two cells. The picks on a large grid land
// anywhere in arrays far larger than the caches.
constexpr std::size_t kWallLead = 8;
constexpr std::size_t kCellLead = 4;

// The wall list index that the pick `lead` passes after this one (lead >= 1) will draw, if nothing
// else draws in between; -1 once that pass lies beyond the list. The live entries only count down,
// one a pass, so that pick's range is known now.
int32_t PickAhead(const Pacing& pacing, int32_t left, std::size_t lead) {
  const int32_t n = left - static_cast<int32_t>(lead - 1);
  return n > 0 ? pacing.PeekLong(lead - 1, n) : -1;
}

template <std::size_t Bytes>
void Carve(MazeContext& ctx) {
  using WallEdge = Edge<Bytes>;
  MazeGrid& g = ctx.grid;
  const int32_t rows = g.Rows;
  const int32_t cols = g.Cols;
  // UnionParent and Cells share the flat index col + row * cols; every cell starts as a set of its
  // own. The entry after the last cell is not a cell's and is never read.
  const UnionLinks<Bytes> links =
      UnionLinks<Bytes>::Fresh(g.UnionParent, static_cast<std::size_t>(g.CellCount) + 1);
  // A single cell has no interior wall: the list is empty and the loop below asks for no pass.
  WallList<Bytes> edges(g.EdgeList, static_cast<std::size_t>(2 * g.CellCount - cols - rows));
  int32_t left = 0;
  int32_t joins = 1;
  const FlatSteps steps = FlatStepsFor(g.Cells);

  for (int32_t col = 0; col < cols; ++col) {
    for (int32_t row = 0; row < rows; ++row) {
      const int32_t own = col + row * cols;
      if (col > 0) edges.Set(static_cast<std::size_t>(left++), WallEdge(own, DirWest));
      if (row > 0) edges.Set(static_cast<std::size_t>(left++), WallEdge(own, DirNorth));
    }
  }

  while (joins < g.CellCount) {
    // Two or more sets remain, so some wall between two of them is still in the list.
    assert(left > 0);
    const int32_t e = ctx.pacing.RandomLong(left);
    --left;
    const WallEdge wall = edges[static_cast<std::size_t>(e)];
    if (e != left) edges.Set(static_cast<std::size_t>(e), edges[static_cast<std::size_t>(left)]);

    // Only hints: a stale look-ahead fetches the wrong lines and changes nothing else.
    const int32_t far = PickAhead(ctx.pacing, left, kWallLead);
    if (far >= 0) __builtin_prefetch(edges.Address(static_cast<std::size_t>(far)));
    const int32_t near = PickAhead(ctx.pacing, left, kCellLead);
    if (near >= 0) {
      const WallEdge next = edges[static_cast<std::size_t>(near)];
      const int32_t next_own = next.Own();
      const int32_t next_other = next.Other(next_own, cols);
      __builtin_prefetch(links.Address(next_own));
      __builtin_prefetch(links.Address(next_other));
      __builtin_prefetch(&g.Cells.Word(next_own));
      __builtin_prefetch(&g.Cells.Word(next_other));
    }

    const int32_t own = wall.Own();
    const int32_t a = FindSet(links, own);
    const int32_t b = FindSet(links, wall.Other(own, cols));
    if (a != b) {
      UnionSets(links, a, b);
      ++joins;
      const int16_t dir = wall.Dir();
      OpenWallAt(g.Cells, own, dir, steps);
      EraseWall(ctx, static_cast<int16_t>(own / cols), static_cast<int16_t>(own % cols), dir);
      ctx.pacing.StepDelay(ctx.GenDelay);
    }
    ctx.pacing.PumpEvents();
  }
}

}  // namespace

void GenerateKruskal(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  g.CellCount = static_cast<int32_t>(g.Rows) * static_cast<int32_t>(g.Cols);
  if (g.CellCount == 0) return;
  // The wall list and the links are the run's largest arrays after the frame: nothing else of
  // the grid's is held beside them. The solver's stack is had again once they are given back.
  ReleaseWorkArray(g.MoveStack);
  // Three bytes a wall and a link up to eight million cells (a 2-pixel maze on an 8K screen).
  static_assert(Edge<3>::kCellLimit == UnionLinks<3>::kCellLimit);
  if (g.CellCount < Edge<3>::kCellLimit) {
    Carve<3>(ctx);
  } else {
    static_assert(kLargestWallBytes == kLargestLinkBytes);
    Carve<kLargestWallBytes>(ctx);
  }
  ReleaseWorkArray(g.EdgeList);
  ReleaseWorkArray(g.UnionParent);
}

}  // namespace quorvel
