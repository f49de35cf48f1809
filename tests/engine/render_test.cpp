/*
 * These tests check where the maze drawing functions put their pixels. Most of them draw one
 * cell's path, wall or marker on a real surface, then search it for a colour and compare the
 * bounding box with worked coordinates. The test of marker order uses a harness without a surface
 * and reads the recorded draw calls instead. The last test compares a whole small grid with a text
 * picture.
 */
#include "engine/render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/raster.h"
#include "tests/engine/maze_harness.h"

namespace quorvel {
namespace {

using testing::DrawCall;
using testing::MazeHarness;

// Has to differ from the harness colours the tests search for, or cleared pixels would count as
// painted.
constexpr Color kBack = 8;

// The smallest box holding every pixel of one colour, and whether the colour fills it exactly.
struct Painted {
  // The corners start inside out, so the first matching pixel sets all four. A colour that is
  // never found leaves the defaults, which lets a test compare with Painted{} to say that nothing
  // was drawn.
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  bool solid = false;
  bool operator==(const Painted& o) const {
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && solid == o.solid;
  }
};

// Lets a failed comparison print the box in readable form.
std::ostream& operator<<(std::ostream& os, const Painted& p) {
  return os << "(" << p.x1 << "," << p.y1 << ")-(" << p.x2 << "," << p.y2 << ")"
            << (p.solid ? " solid" : " with holes");
}

Painted PaintedIn(const RasterSurface& s, Color color) {
  Painted p;
  int count = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (s.Pixel(x, y) != color) continue;
      ++count;
      p.x1 = std::min(p.x1, x);
      p.y1 = std::min(p.y1, y);
      p.x2 = std::max(p.x2, x);
      p.y2 = std::max(p.y2, y);
    }
  }
  // The colour is solid when its pixel count equals the area of its box: x 75 to 78 and y 112 to
  // 122 need 4 * 11 = 44 pixels. Testing the count first also keeps the untouched defaults out of
  // the product, which would overflow an int.
  p.solid = count > 0 && count == (p.x2 - p.x1 + 1) * (p.y2 - p.y1 + 1);
  return p;
}

// Cells of 10 pixels at origin (22, 99): cell (2, 5) has its corner at (72, 119).
class CellDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cells are named row first. Column 5 gives X = 22 + 5 * 10 = 72 and row 2 gives Y = 99 + 2 *
    // 10 = 119.
    h.Lay(6, 8);
    h.grid.OriginX = 22;
    h.grid.OriginY = 99;
    Fresh();
  }
  // Wipes the surface between cases, since paint left from an earlier direction would widen the
  // next bounding box.
  void Fresh() {
    surface.BackColor = kBack;
    surface.Clear();
  }

  RasterSurface surface{200, 200};
  MazeHarness h{&surface};
};

TEST_F(CellDrawingTest, PathStepsAndRetreatsCoverTheWorkedBoxes) {
  struct Case {
    int16_t dir;
    Painted step, retreat;
  };
  // A step runs from the cell towards dir, while a retreat runs the other way, back over the step
  // that entered the cell. The retreat is one pixel shorter: an east step from column 4 covers x
  // 68 to 78, and retreating from column 5 repaints x 69 to 78, leaving x 68 to the path before
  // it.
  const Case cases[] = {
      {DirNorth, {75, 112, 78, 122, true}, {75, 122, 78, 131, true}},
      {DirEast, {78, 122, 88, 125, true}, {69, 122, 78, 125, true}},
      {DirSouth, {75, 125, 78, 135, true}, {75, 116, 78, 125, true}},
      {DirWest, {65, 122, 75, 125, true}, {75, 122, 84, 125, true}},
  };
  MazeContext ctx = h.Context();
  for (const Case& c : cases) {
    Fresh();
    DrawPathStep(ctx, 2, 5, c.dir);
    EXPECT_EQ(PaintedIn(surface, h.colors.PathColor), c.step) << "advance " << c.dir;
    Fresh();
    DrawBackTrack(ctx, 2, 5, c.dir);
    EXPECT_EQ(PaintedIn(surface, h.colors.BackTrackColor), c.retreat) << "retreat " << c.dir;
  }
}

TEST_F(CellDrawingTest, ErasedWallsKeepTheCornerPixelsAtBothEnds) {
  struct Case {
    int16_t dir;
    Painted line;
  };
  // The cell's walls lie on x 72 and 82 and on y 119 and 129. Each erased line is 9 pixels long
  // and stops one short of both corners, because the walls of neighbouring cells meet there.
  const Case cases[] = {
      {DirNorth, {73, 119, 81, 119, true}},
      {DirEast, {82, 120, 82, 128, true}},
      {DirSouth, {73, 129, 81, 129, true}},
      {DirWest, {72, 120, 72, 128, true}},
  };
  MazeContext ctx = h.Context();
  for (const Case& c : cases) {
    Fresh();
    EraseWall(ctx, 2, 5, c.dir);
    EXPECT_EQ(PaintedIn(surface, h.colors.PassageColor), c.line) << c.dir;
  }
}

TEST_F(CellDrawingTest, MarkersAreInsetByATenthOfTheCell) {
  struct Case {
    int16_t cell;
    Painted marker;  // for the cell at (2, 5) with origin (22, 99)
  };
  // The numbers fit an inset of size / 10 + 1 in whole numbers, with the far corner at size -
  // inset - 1. For 40 that is 5 and 34. For 2 it is 1 and 0, so the corners swap and the box still
  // covers two pixels.
  const Case cases[] = {
      {10, {74, 121, 79, 126, true}},    // X + 2 to X + 7
      {40, {227, 184, 256, 213, true}},  // X + 5 to X + 34
      {2, {32, 103, 33, 104, true}},     // corners cross: X + 1 and X
  };
  for (const Case& c : cases) {
    // With cells of 40 the marked cell starts at x 222, which is beyond the fixture's 200 pixels,
    // so each case gets a larger surface.
    RasterSurface wide(400, 400);
    wide.BackColor = kBack;
    wide.Clear();
    MazeHarness m(&wide);
    m.Lay(6, 8);
    m.grid.OriginX = 22;
    m.grid.OriginY = 99;
    m.grid.CellSize = c.cell;
    m.grid.StartRow = 2;
    m.grid.StartCol = 5;
    MazeContext ctx = m.Context();
    DrawEndpoints(ctx);
    EXPECT_EQ(PaintedIn(wide, m.colors.StartColor), c.marker) << "cell size " << c.cell;
  }
}

TEST_F(CellDrawingTest, AStepOutOfTheStartRedrawsBothMarkersOnTop) {
  MazeHarness r;
  r.Lay(3, 3, 0);
  MazeContext ctx = r.Context();
  // A step out of the start cell overlaps its marker: in the geometry above, the path begins at x
  // 78 and the marker ends at x 79. The markers therefore have to come after the path.
  DrawPathStep(ctx, 0, 0, DirEast);
  ASSERT_EQ(r.recording.calls.size(), 3U);
  EXPECT_EQ(r.recording.calls[0].color, r.colors.PathColor);
  EXPECT_EQ(r.recording.calls[1].color, r.colors.StartColor);
  EXPECT_EQ(r.recording.calls[2].color, r.colors.EndColor);

  r.recording.calls.clear();
  // This step starts from another cell, so the path is the only call.
  DrawPathStep(ctx, 0, 1, DirEast);
  EXPECT_EQ(r.recording.calls.size(), 1U);
}

TEST_F(CellDrawingTest, HiddenRetreatsArePaintedInThePassageColour) {
  h.settings.ShowBackTracks = false;
  MazeContext ctx = h.Context();
  DrawBackTrack(ctx, 2, 5, DirWest);
  // The same box as a visible west retreat, so hiding retreats changes the colour and not the
  // area.
  EXPECT_EQ(PaintedIn(surface, h.colors.PassageColor), (Painted{75, 122, 84, 125, true}));
  EXPECT_EQ(PaintedIn(surface, h.colors.BackTrackColor), Painted{});
}

TEST(DrawGridTest, DrawsTheThreePixelFrameTheOutlineAndEveryWall) {
  RasterSurface surface(24, 20);
  surface.BackColor = kBack;
  surface.Clear();
  MazeHarness h(&surface);
  h.Lay(2, 3);
  h.grid.OriginX = 5;
  h.grid.OriginY = 5;
  h.grid.CellSize = 4;
  // The inside of a box outline takes the surface's FillColor, so the passage colour is set before
  // the grid is drawn.
  surface.FillColor = h.colors.PassageColor;
  MazeContext ctx = h.Context();
  DrawGrid(ctx);

  std::vector<std::string> picture;
  for (int y = 0; y < surface.Height(); ++y) {
    std::string row;
    for (int x = 0; x < surface.Width(); ++x) {
      const Color c = surface.Pixel(x, y);
      row += c == kBack                   ? ' '
             : c == h.colors.FrameColor   ? 'F'
             : c == h.colors.WallColor    ? '#'
             : c == h.colors.PassageColor ? '.'
                                          : '?';
    }
    picture.push_back(row);
  }
  // Three columns of 4 pixels and a closing wall make 13, so walls span x 5 to 17 and, with two
  // rows, y 5 to 13. One pixel of passage colour surrounds them, then the frame of three.
  const std::vector<std::string> expected = {
      "                        ",  //
      " FFFFFFFFFFFFFFFFFFFFF  ",  //
      " FFFFFFFFFFFFFFFFFFFFF  ",  //
      " FFFFFFFFFFFFFFFFFFFFF  ",  //
      " FFF...............FFF  ",  //
      " FFF.#############.FFF  ",  //
      " FFF.#...#...#...#.FFF  ",  //
      " FFF.#...#...#...#.FFF  ",  //
      " FFF.#...#...#...#.FFF  ",  //
      " FFF.#############.FFF  ",  //
      " FFF.#...#...#...#.FFF  ",  //
      " FFF.#...#...#...#.FFF  ",  //
      " FFF.#...#...#...#.FFF  ",  //
      " FFF.#############.FFF  ",  //
      " FFF...............FFF  ",  //
      " FFFFFFFFFFFFFFFFFFFFF  ",  //
      " FFFFFFFFFFFFFFFFFFFFF  ",  //
      " FFFFFFFFFFFFFFFFFFFFF  ",  //
      "                        ",  //
      "                        ",  //
  };
  EXPECT_EQ(picture, expected);
  // The frame needs a wide pen. If it were left at 3, every later one-pixel line would come out
  // thick.
  EXPECT_EQ(surface.DrawWidth, 1);
}

}  // namespace
}  // namespace quorvel
