// Prim generator (randomized Prim's algorithm over the cells).
// Grows a perfect maze from one random cell: each step takes a random frontier cell into the maze
// through the wall to a random neighbour already inside, erasing that wall and delaying once. The
// same random draws always give the same maze. Assumes a freshly laid-out, fully walled grid; it
// tests bounds on the coordinates and reads no border flag.
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "engine/render.h"
#include "engine/walls.h"
#include "generators/generators.h"

namespace quorvel {
namespace {

// A cell's state lives in two of its route bits while the maze is carved: the solver's bits are
// free until then, and cleared once every cell is in the maze. A maze cell may carry the frontier
// bit as well; only the maze bit counts for it.
constexpr uint16_t kInFrontier = PathNorth;
constexpr uint16_t kInMaze = PathEast;

// The in-maze neighbours are gathered West, North, East, South.
constexpr CandidatesTable kCandidatesWestFirst =
    CandidatesByMask({DirWest, DirNorth, DirEast, DirSouth});

using FrontierEntry = CellRef;

// The cells' states (in the cell words) and the frontier, held by the grid, with its live count.
// Cells are addressed by their flat index row * cols + col, carried along to reach the neighbours.
class PrimState {
 public:
  explicit PrimState(MazeGrid& g) : cells_(g.Cells), rows_(g.Rows), cols_(g.Cols) {
    const std::size_t needed =
        static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_) + 1;
    if (g.FrontierSize < needed) {
      // Left unwritten: only live entries are ever read. The old frontier goes first, so that
      // the two are never held at once.
      g.Frontier.reset();
      g.Frontier.reset(new FrontierEntry[needed]);
      g.FrontierSize = needed;
    }
    frontier_ = g.Frontier.get();
  }

  int32_t IndexOf(int16_t row, int16_t col) const { return row * cols_ + col; }
  void JoinMaze(int32_t index) { cells_.Word(index) |= kInMaze; }
  // Every cell is in the maze: the route bits are the solver's again.
  void ClearStates() {
    const int32_t count = static_cast<int32_t>(rows_) * static_cast<int32_t>(cols_);
    for (int32_t i = 0; i < count; ++i) cells_.Word(i) &= static_cast<uint16_t>(~PathMask);
  }

  // West, North, East, South: each neighbour still outside joins the frontier.
  void AddNeighbours(int16_t row, int16_t col, int32_t index) {
    if (col > 0) Add(row, static_cast<int16_t>(col - 1), index - 1);
    if (row > 0) Add(static_cast<int16_t>(row - 1), col, index - cols_);
    if (col < cols_ - 1) Add(row, static_cast<int16_t>(col + 1), index + 1);
    if (row < rows_ - 1) Add(static_cast<int16_t>(row + 1), col, index + cols_);
  }

  // The directions of the neighbours already in the maze, West, North, East, South.
  const Candidates& GatherInMaze(int16_t row, int16_t col, int32_t index) {
    return kCandidatesWestFirst[TestBit(col > 0 && InMaze(index - 1), 0) |
                                TestBit(row > 0 && InMaze(index - cols_), 1) |
                                TestBit(col < cols_ - 1 && InMaze(index + 1), 2) |
                                TestBit(row < rows_ - 1 && InMaze(index + cols_), 3)];
  }

  int32_t Live() const { return live_; }

  // Takes entry k out; the last live entry fills the hole (onto itself when k is the last).
  FrontierEntry Take(int32_t k) {
    assert(k >= 0 && k < live_);
    const FrontierEntry picked = frontier_[static_cast<std::size_t>(k)];
    --live_;
    frontier_[static_cast<std::size_t>(k)] = frontier_[static_cast<std::size_t>(live_)];
    return picked;
  }

 private:
  bool InMaze(int32_t index) { return (cells_.Word(index) & kInMaze) != 0; }

  void Add(int16_t row, int16_t col, int32_t index) {
    uint16_t& word = cells_.Word(index);
    const bool joins = (word & (kInFrontier | kInMaze)) == 0;
    // Free of branches on the random outcome, like the gatherings: the first free entry is
    // written either way and counted only when the cell joins. At most cells - 1 entries are
    // ever live, so that entry always exists.
    assert(live_ <= static_cast<int32_t>(rows_) * static_cast<int32_t>(cols_));
    frontier_[static_cast<std::size_t>(live_)] = {row, col};
    live_ += joins ? 1 : 0;
    // States only rise: outside becomes frontier, frontier and maze cells keep theirs.
    word |= kInFrontier;
  }

  CellArray& cells_;
  int16_t rows_;
  int16_t cols_;
  FrontierEntry* frontier_;
  int32_t live_ = 0;
};

}  // namespace

void GeneratePrim(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  g.CellCount = static_cast<int32_t>(g.Rows) * static_cast<int32_t>(g.Cols);
  if (g.CellCount == 0) return;
  PrimState state(g);
  const FlatSteps steps = FlatStepsFor(g.Cells);

  const int16_t start_row = ctx.pacing.RandomInt(g.Rows);
  const int16_t start_col = ctx.pacing.RandomInt(g.Cols);
  const int32_t start = state.IndexOf(start_row, start_col);
  state.JoinMaze(start);
  state.AddNeighbours(start_row, start_col, start);

  while (state.Live() != 0) {
    const FrontierEntry cell = state.Take(ctx.pacing.RandomLong(state.Live()));
    const int32_t index = state.IndexOf(cell.Row, cell.Col);
    state.JoinMaze(index);
    state.AddNeighbours(cell.Row, cell.Col, index);
    // A cell joined the frontier beside a maze cell, and states never fall back.
    const Candidates& candidates = state.GatherInMaze(cell.Row, cell.Col, index);
    assert(candidates.Count > 0);
    const int16_t d =
        candidates.Slot[static_cast<std::size_t>(ctx.pacing.RandomInt(candidates.Count))];
    EraseWall(ctx, cell.Row, cell.Col, d);
    ctx.pacing.StepDelay(ctx.GenDelay);
    OpenWallAt(g.Cells, index, d, steps);
    ctx.pacing.PumpEvents();
  }
  state.ClearStates();
  // Only carving reads the frontier.
  g.Frontier.reset();
  g.FrontierSize = 0;
}

}  // namespace quorvel
