#include "engine/layout.h"

#include <algorithm>
#include <cassert>

#include "engine/numbers.h"

namespace quorvel {
namespace {

constexpr int16_t kMarginDivisorChoices = 21;
constexpr int16_t kSmallestMarginDivisor = 4;
constexpr int16_t kCornerChoices = 4;
// A cell size below one pixel (only an edited settings store can ask for it) becomes one pixel,
// so the layout never divides by zero or lays out a negative grid.
constexpr int16_t kSmallestCellSize = 1;

// Saturates instead of wrapping: 40000 becomes 32767.
int16_t Clamp16(int v) {
  return static_cast<int16_t>(std::clamp<int>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

void LayOutCells(MazeGrid& grid, int16_t rows, int16_t cols) {
  grid.Rows = std::max<int16_t>(rows, 0);
  grid.Cols = std::max<int16_t>(cols, 0);
  grid.Cells.Redim(grid.Rows, grid.Cols);
  const auto cells = static_cast<std::size_t>(grid.Rows) * static_cast<std::size_t>(grid.Cols);
  ReleaseExcess(grid.MoveStack, cells);
  // Only a cycle abandoned while Kruskal or Prim carved leaves these behind.
  ReleaseWorkArray(grid.UnionParent);
  ReleaseWorkArray(grid.EdgeList);
  grid.Frontier.reset();
  grid.FrontierSize = 0;
  const int last_row = grid.Rows - 1;
  const int last_col = grid.Cols - 1;
  for (int row = 0; row < grid.Rows; ++row) {
    for (int col = 0; col < grid.Cols; ++col) {
      int32_t word = AllWalls;
      if (col == 0) word |= EdgeWest;
      if (row == last_row) word |= EdgeSouth;
      if (col == last_col) word |= EdgeEast;
      if (row == 0) word |= EdgeNorth;
      grid.Cells(row, col) = word;
    }
  }
}

void SetCellSize(MazeGrid& grid, int16_t size) {
  grid.CellSize = size;
  grid.PathInset = static_cast<int16_t>(size / 3);
  // Size 10 gives inset 3 and width 3; size 1 gives 0 for both.
  grid.PathWidth = static_cast<int16_t>(size - 1 - 2 * grid.PathInset);
}

void CentreCells(MazeGrid& grid, double width, double height, int16_t rows, int16_t cols) {
  grid.OriginX = static_cast<int16_t>(ToInt16(width - cols * grid.CellSize) / 2);
  grid.OriginY = static_cast<int16_t>(ToInt16(height - rows * grid.CellSize) / 2);
}

void PlaceCorners(MazeGrid& grid, int16_t k) {
  assert(k >= 0 && k < kCornerChoices);
  const auto last_row = static_cast<int16_t>(grid.Rows - 1);
  const auto last_col = static_cast<int16_t>(grid.Cols - 1);
  // From 0 to 3, k goes north-west, south-west, south-east, north-east, and the end lies
  // diagonally opposite: k = 1 on 20 rows by 30 columns starts at (19, 0) and ends at (0, 29).
  const bool start_south = k == 1 || k == 2;
  const bool start_east = k == 2 || k == 3;
  grid.StartRow = start_south ? last_row : 0;
  grid.StartCol = start_east ? last_col : 0;
  grid.EndRow = start_south ? 0 : last_row;
  grid.EndCol = start_east ? 0 : last_col;
}

bool SetupMaze(MazeContext& ctx) {
  MazeGrid& grid = ctx.grid;
  const CycleSettings& s = ctx.settings;
  ChooseColors(ctx.colors, ctx.SchemeColors, ctx.pacing, ctx.surface);

  // Drawn on every call, also when the two sizes leave no choice.
  const int16_t t = ctx.pacing.RandomInt(Clamp16(s.MaxCellSize - s.MinCellSize));
  // Equal or swapped limits give the minimum: a minimum of 20 with a maximum of 10 gives 20.
  const int size = s.MaxCellSize > s.MinCellSize ? s.MinCellSize + t : s.MinCellSize;
  SetCellSize(grid, std::max(Clamp16(size), kSmallestCellSize));

  const double width = ctx.surface.ScaleWidth();
  const double height = ctx.surface.ScaleHeight();
  const auto margin_y = static_cast<int16_t>(
      ToInt16(height) / (ctx.pacing.RandomInt(kMarginDivisorChoices) + kSmallestMarginDivisor));
  const auto margin_x = static_cast<int16_t>(
      ToInt16(width) / (ctx.pacing.RandomInt(kMarginDivisorChoices) + kSmallestMarginDivisor));

  // A width of 800 with a margin of 200 and a cell size of 16 gives 37 columns, 592 pixels, and
  // centring puts OriginX at 104.
  const auto cols = static_cast<int16_t>(ToInt16(width - margin_x) / grid.CellSize);
  const auto rows = static_cast<int16_t>(ToInt16(height - margin_y) / grid.CellSize);
  CentreCells(grid, width, height, rows, cols);

  // A surface too small for one cell (a 0 x 0 preview, a tiny window) gets an empty grid.
  const bool fits = rows >= 1 && cols >= 1;
  LayOutCells(grid, fits ? rows : 0, fits ? cols : 0);

  const int16_t k = ctx.pacing.RandomInt(kCornerChoices);
  PlaceCorners(grid, k);
  if (!fits) {
    // With no rows or columns, PlaceCorners leaves -1 in some of these.
    grid.StartRow = grid.StartCol = grid.EndRow = grid.EndCol = 0;
  }
  return fits;
}

}  // namespace quorvel
