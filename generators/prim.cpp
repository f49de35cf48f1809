// Prim generator (randomized Prim's algorithm over the cells).
// Grows a perfect maze from one random cell: each step takes a random frontier cell into the maze
// through the wall to a random neighbour already inside, erasing that wall and delaying once. The
// same random draws always give the same maze. Assumes a freshly laid-out, fully walled grid; it
// tests bounds on the coordinates and reads no border flag.
#include <cassert>
#include <vector>

#include "engine/render.h"
#include "generators/generators.h"
#include "generators/walls.h"

namespace quorvel {
namespace {

constexpr int16_t kOutside = 0;
constexpr int16_t kInFrontier = 1;
constexpr int16_t kInMaze = 2;

struct FrontierEntry {
  int16_t Row;
  int16_t Col;
};

// The per-call work arrays: CellState row by row, and the frontier with its live count.
class PrimState {
 public:
  PrimState(int16_t rows, int16_t cols)
      : rows_(rows),
        cols_(cols),
        cell_state_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), kOutside),
        frontier_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) + 1) {}

  int16_t& CellState(int row, int col) {
    return cell_state_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                       static_cast<std::size_t>(col)];
  }

  // West, North, East, South: each neighbour still outside joins the frontier.
  void AddNeighbours(int16_t row, int16_t col) {
    if (col > 0) Add(row, static_cast<int16_t>(col - 1));
    if (row > 0) Add(static_cast<int16_t>(row - 1), col);
    if (col < cols_ - 1) Add(row, static_cast<int16_t>(col + 1));
    if (row < rows_ - 1) Add(static_cast<int16_t>(row + 1), col);
  }

  // The directions of the neighbours already in the maze, West, North, East, South.
  void GatherInMaze(int16_t row, int16_t col, Candidates& out) {
    out.Clear();
    if (col > 0 && CellState(row, col - 1) == kInMaze) out.Append(DirWest);
    if (row > 0 && CellState(row - 1, col) == kInMaze) out.Append(DirNorth);
    if (col < cols_ - 1 && CellState(row, col + 1) == kInMaze) out.Append(DirEast);
    if (row < rows_ - 1 && CellState(row + 1, col) == kInMaze) out.Append(DirSouth);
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
  void Add(int16_t row, int16_t col) {
    int16_t& state = CellState(row, col);
    if (state != kOutside) return;
    state = kInFrontier;
    assert(static_cast<std::size_t>(live_) < frontier_.size());
    frontier_[static_cast<std::size_t>(live_)] = {row, col};
    ++live_;
  }

  int16_t rows_;
  int16_t cols_;
  std::vector<int16_t> cell_state_;
  std::vector<FrontierEntry> frontier_;
  int32_t live_ = 0;
};

}  // namespace

void GeneratePrim(MazeContext& ctx) {
  MazeGrid& g = ctx.grid;
  g.CellCount = static_cast<int32_t>(g.Rows) * static_cast<int32_t>(g.Cols);
  if (g.CellCount == 0) return;
  PrimState state(g.Rows, g.Cols);

  const int16_t start_row = ctx.pacing.RandomInt(g.Rows);
  const int16_t start_col = ctx.pacing.RandomInt(g.Cols);
  state.CellState(start_row, start_col) = kInMaze;
  state.AddNeighbours(start_row, start_col);

  Candidates candidates;
  while (state.Live() != 0) {
    const FrontierEntry cell = state.Take(ctx.pacing.RandomLong(state.Live()));
    state.CellState(cell.Row, cell.Col) = kInMaze;
    state.AddNeighbours(cell.Row, cell.Col);
    // A cell joined the frontier beside a maze cell, and states never fall back.
    state.GatherInMaze(cell.Row, cell.Col, candidates);
    assert(candidates.Count > 0);
    const int16_t d =
        candidates.Slot[static_cast<std::size_t>(ctx.pacing.RandomInt(candidates.Count))];
    EraseWall(ctx, cell.Row, cell.Col, d);
    Pacing::StepDelay(ctx.GenDelay);
    OpenWall(g.Cells, cell.Row, cell.Col, d);
    ctx.pacing.PumpEvents();
  }
}

}  // namespace quorvel
