// The about box's picture: a hand-set perfect maze of 8 x 14 cells of 10 pixels and its route,
// drawn with the same DrawGrid, EraseWall, DrawPathStep and DrawEndpoints the saver runs, so the
// picture always looks like the saver's own mazes.
#include "dialogs/about_picture.h"

#include <array>
#include <cassert>
#include <string_view>

#include "engine/grid.h"
#include "engine/layout.h"
#include "engine/maze_context.h"
#include "engine/render.h"

namespace quorvel {
namespace {

constexpr int16_t kRows = 8;
constexpr int16_t kCols = 14;
constexpr int16_t kCellSize = 10;
// The corner pair that starts the route in the lower left and ends it in the upper right.
constexpr int16_t kStartSouthWest = 1;

constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kPassage = Rgb(64, 64, 128);
constexpr Color kFrame = Rgb(160, 160, 255);

// The maze as text: '#' a wall, ' ' an open cell or passage. Cell (row, col) is the character at
// (2 * row + 1, 2 * col + 1); the characters between cells are their walls.
constexpr std::array<std::string_view, 2 * kRows + 1> kMaze = {
    "#############################",  //
    "# #     #     # #     #     #",  //
    "# # ##### # # # # # # # ### #",  //
    "# #       # # #   # # #   # #",  //
    "# ######### # ### # # # # ###",  //
    "# #   #     #   # # # # #   #",  //
    "# # # # ####### ### # ### # #",  //
    "#   #   #   # #   # #   # # #",  //
    "######### # # ### # ### ### #",  //
    "#   #     # #   #   # #   # #",  //
    "# ### # ### # ####### ### # #",  //
    "# #   # #     #         # # #",  //
    "# # ### # ##### ### ### # # #",  //
    "# #   # # #   #   # #   # # #",  //
    "# ### # ### # ### # ##### # #",  //
    "#     #     #     #         #",  //
    "#############################",  //
};

// The route from the lower left cell to the upper right one, one letter a step.
constexpr std::string_view kRoute = "EENWNENESSSEENESEENWNEESSEEEENNNNNWNWNEE";

class NoEvents final : public EventPump {
 public:
  void PumpEvents() override {}
  void WaitForInput(double) override {}
};

class StoppedClock final : public Clock {
 public:
  float Timer() override { return 0.0F; }
  double Monotonic() override { return 0.0; }
};

int16_t DirectionOf(char letter) {
  switch (letter) {
    case 'N':
      return DirNorth;
    case 'E':
      return DirEast;
    case 'S':
      return DirSouth;
    default:
      assert(letter == 'W');
      return DirWest;
  }
}

}  // namespace

RasterSurface DrawAboutPicture() {
  RasterSurface picture(kAboutPictureWidth, kAboutPictureHeight);
  picture.BackColor = kBlack;
  picture.FillColor = kPassage;
  picture.Clear();

  MazeGrid grid;
  SetCellSize(grid, kCellSize);
  CentreCells(grid, kAboutPictureWidth, kAboutPictureHeight, kRows, kCols);
  LayOutCells(grid, kRows, kCols);
  PlaceCorners(grid, kStartSouthWest);

  ColorRoles colors;
  colors.BackgroundColor = kBlack;
  colors.PassageColor = kPassage;
  colors.FrameColor = kFrame;
  colors.WallColor = kBlack;
  colors.PathColor = kWhite;
  colors.BackTrackColor = kPassage;
  colors.StartColor = kWhite;
  colors.EndColor = kBlack;

  const SchemeTable no_schemes{};
  DefaultRandom random;
  NoEvents events;
  StoppedClock clock;
  Pacing pacing(random, events, clock);
  MazeContext ctx{grid, colors, no_schemes, picture, pacing, 0.0F, 0.0F, CycleSettings{}};

  DrawGrid(ctx);
  for (int16_t row = 0; row < kRows; ++row) {
    for (int16_t col = 0; col < kCols; ++col) {
      const std::size_t y = 2 * static_cast<std::size_t>(row) + 1;
      const std::size_t x = 2 * static_cast<std::size_t>(col) + 1;
      if (col + 1 < kCols && kMaze[y][x + 1] == ' ') EraseWall(ctx, row, col, DirEast);
      if (row + 1 < kRows && kMaze[y + 1][x] == ' ') EraseWall(ctx, row, col, DirSouth);
    }
  }
  int16_t row = grid.StartRow;
  int16_t col = grid.StartCol;
  for (const char letter : kRoute) {
    const int16_t dir = DirectionOf(letter);
    DrawPathStep(ctx, row, col, dir);
    row = static_cast<int16_t>(row + (dir == DirSouth) - (dir == DirNorth));
    col = static_cast<int16_t>(col + (dir == DirEast) - (dir == DirWest));
  }
  assert(row == grid.EndRow && col == grid.EndCol);
  DrawEndpoints(ctx);
  return picture;
}

}  // namespace quorvel
