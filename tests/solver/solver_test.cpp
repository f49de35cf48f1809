/*
 * Carves mazes, runs SolveMaze on them and checks both the bits it leaves in the cell words and
 * the boxes it draws. LeftASoundSolve does the general check, tying the marked edges to the
 * numbers of advances and retreats counted from the recorded boxes. The remaining tests use small
 * grids whose moves, random draws and final words can be worked out by hand. A grid has to be laid
 * and carved before the solve, and the records cleared in between where the generator's own
 * drawing would be counted.
 */
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_cycle.h"
#include "generators/generators.h"
#include "tests/engine/maze_harness.h"

namespace quorvel {
namespace {

using testing::DrawCall;
using testing::MazeHarness;

// The bits a solve must leave as they were. The eight bits between them, 0xFF0, hold the Path and
// BackTrack marks.
constexpr int32_t kFlagsBelowThePath = AllWalls | 0xF000;
// Indexed by direction: 0 north, 1 east, 2 south, 3 west. The opposite of d is therefore (d + 2) &
// 3.
constexpr int kRowStep[4] = {-1, 0, 1, 0};
constexpr int kColStep[4] = {0, 1, 0, -1};

int Bits(int32_t word) {
  return __builtin_popcount(static_cast<unsigned>(word));
}

// What a finished solve left in the cell words, checked edge by edge.
::testing::AssertionResult LeftASoundSolve(const MazeGrid& g, int advances, int retreats) {
  int path_edges = 0;
  int backtrack_edges = 0;
  int entered = 0;
  for (int r = 0; r < g.Rows; ++r) {
    for (int c = 0; c < g.Cols; ++c) {
      const int32_t w = g.Cells(r, c);
      const std::string at = " at (" + std::to_string(r) + ", " + std::to_string(c) + ")";
      // Route bits stand in the order of the wall bits, 4 and 8 places higher, so shifting them
      // down lays each mark over the wall it would cross.
      if (((w >> 4) & w & AllWalls) != 0 || ((w >> 8) & w & AllWalls) != 0) {
        return ::testing::AssertionFailure() << "a route bit across a standing wall" << at;
      }
      // The start counts without any mark, as in a maze of one cell where no step is taken.
      if ((w & (PathMask | BackTrackMask)) != 0 || (r == g.StartRow && c == g.StartCol)) ++entered;
      for (int16_t d = 0; d < 4; ++d) {
        const bool path = (w & (PathNorth << d)) != 0;
        const bool back = (w & (BackTrackNorth << d)) != 0;
        if (!path && !back) continue;
        if (path && back) return ::testing::AssertionFailure() << "Path and BackTrack" << at;
        // The wall check above has to come first: with the border walls standing, a mark that led
        // off the grid has already failed there, so this neighbour exists.
        const int32_t n = g.Cells(r + kRowStep[d], c + kColStep[d]);
        const int16_t o = static_cast<int16_t>((d + 2) & 3);
        // An edge is marked in both of its cells: PathEast here needs PathWest in the cell to the
        // east.
        if (path && (n & (PathNorth << o)) == 0) {
          return ::testing::AssertionFailure() << "unmatched Path bit " << d << at;
        }
        if (back && (n & (BackTrackNorth << o)) == 0) {
          return ::testing::AssertionFailure() << "unmatched BackTrack bit " << d << at;
        }
        // Count each edge once, from the side it points east or south.
        if (d == DirEast || d == DirSouth) (path ? path_edges : backtrack_edges) += 1;
      }
    }
  }
  if (backtrack_edges != retreats || path_edges != advances - retreats || entered != advances + 1) {
    return ::testing::AssertionFailure()
           << path_edges << " route edges, " << backtrack_edges << " retreats, " << entered
           << " cells entered after " << advances << " advances and " << retreats << " retreats";
  }

  // Walk the route: from the start each cell has one way on besides the way in, to the end.
  int r = g.StartRow;
  int c = g.StartCol;
  // No way in yet, so the start is expected to have one Path bit where later cells have two.
  int from = -1;
  int length = 0;
  while (r != g.EndRow || c != g.EndCol) {
    const int32_t w = g.Cells(r, c);
    const int expected = from < 0 ? 1 : 2;
    if (Bits(w & PathMask) != expected) {
      return ::testing::AssertionFailure()
             << "the route forks or stops at (" << r << ", " << c << ")";
    }
    int next = -1;
    for (int d = 0; d < 4; ++d) {
      // The count just checked leaves exactly one Path bit that is not the way in, so next is
      // always set here.
      if ((w & (PathNorth << d)) != 0 && d != from) next = d;
    }
    r += kRowStep[next];
    c += kColStep[next];
    // The side by which the next cell is entered: a step east, 1, comes in from the west, 3.
    from = (next + 2) & 3;
    ++length;
  }
  // Path marks lying apart from the walked route would make more edges than steps.
  if (length != path_edges) {
    return ::testing::AssertionFailure()
           << "a route of " << length << " steps, " << path_edges << " Path edges";
  }
  // A route of no steps has its start and end in one cell, which carries no Path bit.
  if (length > 0 && Bits(g.Cells(r, c) & PathMask) != 1) {
    return ::testing::AssertionFailure() << "the route goes on past the end";
  }
  return ::testing::AssertionSuccess();
}

struct Shape {
  int16_t rows, cols;
  int seeds;
};

TEST(SolveMazeTest, RouteAndRetreatsAreSoundOnEveryGeneratorsMazes) {
  const MazeStep generators[] = {GenerateDFS, GeneratePrim, GenerateKruskal};
  // Single cells, rows and columns are the edge cases; the large grids get fewer seeds to keep the
  // test quick.
  const Shape shapes[] = {{1, 1, 3},  {1, 8, 20},  {8, 1, 20},   {2, 2, 40},
                          {4, 6, 40}, {31, 47, 8}, {150, 100, 2}};
  for (int gi = 0; gi < 3; ++gi) {
    for (const Shape& shape : shapes) {
      for (int seed = 0; seed < shape.seeds; ++seed) {
        // Even seeds try corners 0, 1, 2 and 3, odd seeds only 0 and 2.
        for (int16_t k = 0; k < 4; k = static_cast<int16_t>(k + 1 + seed % 2)) {
          // As k stays below 7, no two pairs of seed and corner share a random sequence.
          DefaultRandom random(static_cast<uint32_t>(seed * 7 + k));
          MazeHarness h(nullptr, &random);
          h.Lay(shape.rows, shape.cols, k);
          MazeContext ctx = h.Context();
          generators[gi](ctx);
          // Kept from before the solve, to compare the walls with afterwards.
          CellArray carved = h.grid.Cells;
          // The generator draws and pumps too, so both records start afresh and the counts below
          // belong to the solver alone.
          h.recording.calls.clear();
          h.events.pumps = 0;
          SolveMaze(ctx);

          const std::string where = "generator " + std::to_string(gi) + " " +
                                    std::to_string(shape.rows) + "x" + std::to_string(shape.cols) +
                                    " seed " + std::to_string(seed) + " corner " +
                                    std::to_string(k);
          const int advances = h.recording.Count(DrawCall::Box, h.colors.PathColor);
          const int retreats = h.recording.Count(DrawCall::Box, h.colors.BackTrackColor);
          ASSERT_TRUE(LeftASoundSolve(h.grid, advances, retreats)) << where;
          // One pump for each step in either direction keeps the window responsive during the
          // solve.
          EXPECT_EQ(h.events.pumps, advances + retreats) << where;
          for (int r = 0; r < shape.rows; ++r) {
            for (int c = 0; c < shape.cols; ++c) {
              // The carved word is not masked, so this also shows that the generator left the
              // route bits clear.
              ASSERT_EQ(h.grid.Cells(r, c) & kFlagsBelowThePath, carved(r, c)) << where;
            }
          }
          // The last two boxes are the final markers, on top of everything.
          ASSERT_GE(h.recording.calls.size(), 2U);
          EXPECT_EQ(h.recording.calls[h.recording.calls.size() - 2].color, h.colors.StartColor);
          EXPECT_EQ(h.recording.calls.back().color, h.colors.EndColor);
        }
      }
    }
  }
}

TEST(SolveMazeTest, OneCellDrawsOnlyTheMarkersAndTakesNoDraw) {
  MazeHarness h;
  h.Lay(1, 1);
  // Set by hand because no generator runs here, and a count of 0 would make the solver return
  // without drawing.
  h.grid.CellCount = 1;
  MazeContext ctx = h.Context();
  SolveMaze(ctx);
  EXPECT_EQ(h.random.draws, 0);
  EXPECT_EQ(h.events.pumps, 0);
  ASSERT_EQ(h.recording.calls.size(), 2U);
  // All four walls still stand and the route bits in the middle are clear.
  EXPECT_EQ(h.grid.Cells(0, 0), 0xF00F);
}

TEST(SolveMazeTest, ACorridorIsWalkedWithoutARetreatAndOneDrawPerStep) {
  MazeHarness h;
  h.Lay(1, 9, 2);  // start at the east end
  MazeContext ctx = h.Context();
  GenerateKruskal(ctx);
  // The harness has one draw counter for both, so the generator's share is taken off below.
  const int generator_draws = h.random.draws;
  h.recording.calls.clear();
  SolveMaze(ctx);
  // Nine cells make eight steps, and a draw is taken even where only one way is open.
  EXPECT_EQ(h.random.draws - generator_draws, 8);
  EXPECT_EQ(h.recording.Count(DrawCall::Box, h.colors.PathColor), 8);
  EXPECT_EQ(h.recording.Count(DrawCall::Box, h.colors.BackTrackColor), 0);
  // Eight moves west; the ninth entry, one for each cell, is not used by a move and stays 0.
  EXPECT_EQ(h.grid.MoveStack, (std::vector<int8_t>{3, 3, 3, 3, 3, 3, 3, 3, 0}));
}

// A 2 x 2 maze by hand: (0,0)-(0,1) and (0,0)-(1,0) and (1,0)-(1,1) open; (0,1) is a dead end.
void CarveHook(MazeGrid& g) {
  // Each opening is cleared from both sides, since a wall between two cells is stored in both
  // words.
  g.Cells(0, 0) &= ~(WallEast | WallSouth);
  g.Cells(0, 1) &= ~WallWest;
  g.Cells(1, 0) &= ~(WallNorth | WallEast);
  g.Cells(1, 1) &= ~WallWest;
  g.CellCount = 4;
}

TEST(SolveMazeTest, ADeadEndNextToTheStartIsEnteredAndLeftWithMatchingBackTrackBits) {
  // Hiding the retreats changes only the colour they are drawn in; moves, draws and marks stay the
  // same.
  for (const bool shown : {true, false}) {
    MazeHarness h;
    h.settings.ShowBackTracks = shown;
    h.Lay(2, 2, 0);
    CarveHook(h.grid);
    h.random.script = {0.0F, 0.0F, 0.0F};  // East first, then South (alone), then East (alone)
    MazeContext ctx = h.Context();
    SolveMaze(ctx);
    EXPECT_EQ(h.random.draws, 3);
    // Three advances and one retreat. The retreat pumps but takes no random draw, hence one draw
    // fewer than pumps.
    EXPECT_EQ(h.events.pumps, 4);
    EXPECT_EQ(h.grid.Cells(0, 0) & 0xFF0, BackTrackEast | PathSouth);
    EXPECT_EQ(h.grid.Cells(0, 1) & 0xFF0, BackTrackWest);
    EXPECT_EQ(h.grid.Cells(1, 0) & 0xFF0, PathNorth | PathEast);
    EXPECT_EQ(h.grid.Cells(1, 1) & 0xFF0, PathWest);
    // The retreat out of (0, 1) is drawn from the dead end with the direction that entered it.
    const Color retreat = shown ? h.colors.BackTrackColor : h.colors.PassageColor;
    // The hand-carved maze has painted no passages, so even in PassageColor the retreat is the
    // only such box.
    ASSERT_EQ(h.recording.Count(DrawCall::Box, retreat), 1);
    for (const DrawCall& call : h.recording.calls) {
      if (call.color != retreat) continue;
      // With px at 23 the box runs from 26 back to 17, leftwards out of the dead end towards the
      // start.
      EXPECT_EQ(call.x1, 10 + 10 + 3 + 3);  // px + W of cell (0, 1)
      EXPECT_EQ(call.x2, 10 + 10 + 3 - 6);  // px - 2I
    }
  }
}

// With every wall standing the start has no way on and no earlier move to take back, so the solver
// must stop there instead of popping an empty stack.
TEST(SolveMazeTest, AnUncarvedGridIsLeftAloneWithoutReadingBelowTheStack) {
  MazeHarness h;
  h.Lay(3, 4);
  h.grid.CellCount = 12;  // as if carved, but every wall stands
  MazeContext ctx = h.Context();
  SolveMaze(ctx);
  EXPECT_EQ(h.random.draws, 0);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(h.grid.Cells(r, c) & 0xFF0, 0);
  }

  MazeHarness stale;
  stale.Lay(3, 4);
  stale.grid.CellCount = 0;  // no generator has run yet
  MazeContext stale_ctx = stale.Context();
  SolveMaze(stale_ctx);
  // With a count of 0 not even the start and end markers are drawn.
  EXPECT_TRUE(stale.recording.calls.empty());
}

}  // namespace
}  // namespace quorvel
