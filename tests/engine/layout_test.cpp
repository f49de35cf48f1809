#include "engine/layout.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/raster.h"
#include "tests/engine/maze_harness.h"

namespace quorvel {
namespace {

using testing::MazeHarness;

// The draw r that makes RandomInt(n) give v.
float Pick(int v, int n) {
  // Aims at the middle of the slot for v, so float rounding cannot tip the floor to a neighbour:
  // Pick(20, 21) is 20.5 / 21, which times 21 is about 20.5 and gives 20.
  return (static_cast<float>(v) + 0.5F) / static_cast<float>(n);
}

// Each new grid reuses the cells' and the solver's storage of the last one unless that is more
// than twice what it needs (a 100 x 100 grid's arrays are kept for a 71 x 71 one and given back
// for 70 x 70) or too small; Kruskal's and Prim's arrays, which only an abandoned cycle leaves,
// are always given back.
TEST(LayOutCellsTest, KeepsOnlyTheArraysThatFitTheNewGrid) {
  struct ReuseCase {
    int16_t rows, cols;
    bool kept;
  };
  const ReuseCase cases[] = {
      {100, 100, true}, {71, 71, true}, {70, 70, false}, {0, 0, false}, {101, 100, false}};
  constexpr std::size_t kLargeCells = 100 * 100;
  for (const ReuseCase& c : cases) {
    MazeGrid grid;
    LayOutCells(grid, 100, 100);
    // As a generator and the solver leave them when their cycle is abandoned.
    grid.MoveStack.assign(kLargeCells, 0);
    grid.UnionParent.assign(kLargestLinkBytes * (kLargeCells + 1), 0);
    grid.EdgeList.assign(2 * kLargestWallBytes * kLargeCells, 0);
    grid.Frontier.reset(new CellRef[kLargeCells + 1]);
    grid.FrontierSize = kLargeCells + 1;
    const uint16_t* words = &grid.Cells.Word(0);
    const int8_t* moves = grid.MoveStack.data();

    LayOutCells(grid, c.rows, c.cols);
    const auto cells = static_cast<std::size_t>(c.rows) * static_cast<std::size_t>(c.cols);
    EXPECT_EQ(grid.Rows, c.rows);
    EXPECT_EQ(grid.UnionParent.capacity(), 0U) << c.rows;
    EXPECT_EQ(grid.EdgeList.capacity(), 0U) << c.rows;
    EXPECT_EQ(grid.FrontierSize, 0U) << c.rows;
    EXPECT_EQ(grid.Frontier, nullptr) << c.rows;
    if (c.kept) {
      EXPECT_EQ(&grid.Cells.Word(0), words) << c.rows;
      EXPECT_EQ(grid.MoveStack.data(), moves) << c.rows;
    } else {
      EXPECT_EQ(grid.Cells.Capacity(), cells) << c.rows;
      // Too much is given back; too little is left to the solver, which gives it back first.
      if (cells < kLargeCells) {
        EXPECT_EQ(grid.MoveStack.capacity(), 0U) << c.rows;
      }
    }
    // Whatever was kept, the new grid is laid out whole: four walls and its border flags.
    if (cells != 0) {
      EXPECT_EQ(grid.Cells(c.rows - 1, c.cols - 1), AllWalls | EdgeSouth | EdgeEast) << c.rows;
    }
  }
}

// The margin fields are the values the third and fourth draws should give, out of 0 to 20; a
// higher one leaves a narrower margin. The fields from cols on are the expected results.
struct LayoutCase {
  int width, height, cell, margin_y_draw, margin_x_draw;
  int16_t cols, rows, origin_x, origin_y;
};

TEST(SetupMazeTest, LaysOutTheWorkedExamples) {
  const LayoutCase cases[] = {
      {1024, 768, 10, 0, 20, 98, 57, 22, 99},
      {640, 480, 40, 20, 0, 12, 11, 80, 20},
  };
  for (const LayoutCase& c : cases) {
    RasterSurface surface(c.width, c.height);
    MazeHarness h(&surface);
    h.settings.MinCellSize = h.settings.MaxCellSize = static_cast<int16_t>(c.cell);
    h.random.script = {Pick(0, 10), 0.5F, Pick(c.margin_y_draw, 21), Pick(c.margin_x_draw, 21),
                       Pick(0, 4)};
    MazeContext ctx = h.Context();
    ASSERT_TRUE(SetupMaze(ctx));
    EXPECT_EQ(h.random.draws, 5);
    EXPECT_EQ(h.grid.CellSize, c.cell);
    EXPECT_EQ(h.grid.Cols, c.cols) << c.width;
    EXPECT_EQ(h.grid.Rows, c.rows) << c.width;
    // The grid is centred: 98 columns of 10 on a width of 1024 leave 44 pixels, 22 on each side,
    // and 57 rows on a height of 768 leave 198, so 99 above.
    EXPECT_EQ(h.grid.OriginX, c.origin_x) << c.width;
    EXPECT_EQ(h.grid.OriginY, c.origin_y) << c.width;
    EXPECT_EQ(h.grid.Cells.Rows(), c.rows);
    EXPECT_EQ(h.grid.Cells.Cols(), c.cols);
  }
}

// The size is min plus the floor of draw * (max - min): 4 to 40 with 0.999 gives 4 + 35 = 39.
// Where max is not above min, min is used. The inset is a third of the size rounded down, and the
// width is size - 1 - 2 * inset, so 50 gives 16 and 50 - 1 - 32 = 17.
TEST(SetupMazeTest, DrawsTheCellSizeOnEveryCallAndNeverPicksTheMaximum) {
  struct Case {
    int16_t min, max;
    float draw;
    int16_t size, inset, width;
  };
  const Case cases[] = {
      {12, 12, 0.9F, 12, 4, 3},  // no choice, a draw is still taken
      {4, 5, 0.99F, 4, 1, 1},    // one choice
      {8, 4, 0.99F, 8, 2, 3},    // the preview's inverted pair
      {4, 40, 0.999F, 39, 13, 12}, {2, 40, 0.0F, 2, 0, 1},
      {3, 4, 0.0F, 3, 1, 0},       {50, 51, 0.0F, 50, 16, 17},
  };
  for (const Case& c : cases) {
    MazeHarness h;
    h.settings.MinCellSize = c.min;
    h.settings.MaxCellSize = c.max;
    h.random.script = {0.0F, c.draw, 0.0F, 0.0F, 0.0F};
    MazeContext ctx = h.Context();
    SetupMaze(ctx);
    EXPECT_EQ(h.random.draws, 5);
    EXPECT_EQ(h.grid.CellSize, c.size) << c.min << ".." << c.max;
    EXPECT_EQ(h.grid.PathInset, c.inset) << c.size;
    EXPECT_EQ(h.grid.PathWidth, c.width) << c.size;
  }
}

TEST(SetupMazeTest, StartsEveryCellWithFourWallsAndItsBorderFlags) {
  MazeHarness h;
  h.Lay(3, 4);
  // The low four bits are the walls, the top four the borders: 0x1000 north, 0x2000 east, 0x4000
  // south, 0x8000 west. The top left cell is thus 0x8000 + 0x1000 + 0x000F = 0x900F. In a grid one
  // cell wide or high, opposite borders meet in the same cell.
  const int32_t expected[3][4] = {
      {0x900F, 0x100F, 0x100F, 0x300F},
      {0x800F, 0x000F, 0x000F, 0x200F},
      {0xC00F, 0x400F, 0x400F, 0x600F},
  };
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(h.grid.Cells(r, c), expected[r][c]) << r << "," << c;
  }

  h.Lay(1, 3);
  EXPECT_EQ(h.grid.Cells(0, 0), 0xD00F);
  EXPECT_EQ(h.grid.Cells(0, 1), 0x500F);
  EXPECT_EQ(h.grid.Cells(0, 2), 0x700F);

  h.Lay(3, 1);
  EXPECT_EQ(h.grid.Cells(0, 0), 0xB00F);
  EXPECT_EQ(h.grid.Cells(1, 0), 0xA00F);
  EXPECT_EQ(h.grid.Cells(2, 0), 0xE00F);

  h.Lay(1, 1);
  EXPECT_EQ(h.grid.Cells(0, 0), 0xF00F);
}

TEST(SetupMazeTest, PutsStartAndEndInOppositeCornersByTheLastDraw) {
  struct Case {
    int16_t k, start_row, start_col, end_row, end_col;
  };
  // A 640 x 480 surface with cells of 40 and the narrowest margins: 15 columns, 11 rows.
  const Case cases[] = {{0, 0, 0, 10, 14}, {1, 10, 0, 0, 14}, {2, 10, 14, 0, 0}, {3, 0, 14, 10, 0}};
  for (const Case& c : cases) {
    MazeHarness h;
    h.settings.MinCellSize = h.settings.MaxCellSize = 40;
    h.random.script = {0.0F, 0.0F, Pick(20, 21), Pick(20, 21), Pick(c.k, 4)};
    MazeContext ctx = h.Context();
    ASSERT_TRUE(SetupMaze(ctx));
    ASSERT_EQ(h.grid.Rows, 11);
    ASSERT_EQ(h.grid.Cols, 15);
    EXPECT_EQ(h.grid.StartRow, c.start_row) << c.k;
    EXPECT_EQ(h.grid.StartCol, c.start_col) << c.k;
    EXPECT_EQ(h.grid.EndRow, c.end_row) << c.k;
    EXPECT_EQ(h.grid.EndCol, c.end_col) << c.k;
  }
  // With a single cell all four corners coincide, so start and end share it whichever corner is
  // drawn.
  for (int16_t k = 0; k < 4; ++k) {
    MazeHarness h;
    h.Lay(1, 1, k);
    EXPECT_EQ(h.grid.StartRow, 0);
    EXPECT_EQ(h.grid.StartCol, 0);
    EXPECT_EQ(h.grid.EndRow, 0);
    EXPECT_EQ(h.grid.EndCol, 0);
  }
}

TEST(SetupMazeTest, LaysOutNoGridWhenTheSurfaceCannotHoldOneCell) {
  struct Case {
    int width, height;
    int16_t min, max;
  };
  // A 0 x 0 preview, a tiny window, and sizes below one pixel from an edited store.
  const Case cases[] = {{0, 0, 8, 4}, {5, 5, 12, 12}, {30, 1, 2, 40}, {0, 0, 0, 0}, {0, 0, -5, -9}};
  for (const Case& c : cases) {
    RasterSurface surface(c.width, c.height);
    MazeHarness h(&surface);
    h.settings.MinCellSize = c.min;
    h.settings.MaxCellSize = c.max;
    // Leaves an earlier grid in place, so the zero sizes below show that a failed layout clears it
    // rather than leaving old cells behind.
    h.Lay(3, 3);
    MazeContext ctx = h.Context();
    EXPECT_FALSE(SetupMaze(ctx)) << c.width << "x" << c.height;
    // A failed layout takes its five draws too, so the random sequence moves on by the same amount
    // either way.
    EXPECT_EQ(h.random.draws, 5);
    EXPECT_EQ(h.grid.Rows, 0);
    EXPECT_EQ(h.grid.Cols, 0);
    EXPECT_EQ(h.grid.Cells.Rows(), 0);
    EXPECT_GE(h.grid.CellSize, 1);
  }
}

TEST(SetupMazeTest, ACellSizeBelowOnePixelStillLaysOutAGrid) {
  RasterSurface surface(20, 20);
  MazeHarness h(&surface);
  h.settings.MinCellSize = 0;
  h.settings.MaxCellSize = 0;
  h.random.script = {0.0F, 0.0F, Pick(20, 21), Pick(20, 21), 0.0F};
  MazeContext ctx = h.Context();
  ASSERT_TRUE(SetupMaze(ctx));
  // The size 0 is raised to 1, so the narrowest margins fit 20 cells into 20 pixels each way.
  EXPECT_EQ(h.grid.CellSize, 1);
  EXPECT_EQ(h.grid.Cols, 20);
  EXPECT_EQ(h.grid.Rows, 20);
}

}  // namespace
}  // namespace quorvel
