// Checks that a carved grid is a perfect maze: every opening cleared on both sides, the outer
// walls standing, exactly cells - 1 openings and every cell reachable from (0, 0).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/grid.h"

namespace quorvel::testing {

// Looks only east and south from each cell, so an opening between two cells counts once. The
// bounds leave out the outer walls.
inline int CountOpenings(const MazeGrid& g) {
  int open = 0;
  for (int r = 0; r < g.Rows; ++r) {
    for (int c = 0; c < g.Cols; ++c) {
      const int32_t w = g.Cells(r, c);
      if (c + 1 < g.Cols && (w & WallEast) == 0) ++open;
      if (r + 1 < g.Rows && (w & WallSouth) == 0) ++open;
    }
  }
  return open;
}

// Returns the first failure found, naming the cell where it can. The order matters: the checks on
// single cells come first because the count and the walk below rely on them. The grid needs at
// least one cell.
inline ::testing::AssertionResult IsPerfectMaze(const MazeGrid& g) {
  const int rows = g.Rows;
  const int cols = g.Cols;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int32_t w = g.Cells(r, c);
      const std::string at = " at (" + std::to_string(r) + ", " + std::to_string(c) + ")";
      if ((w & ~(AllWalls | 0xF000)) != 0)
        return ::testing::AssertionFailure() << "stray bits" << at;
      if (r == 0 && (w & WallNorth) == 0)
        return ::testing::AssertionFailure() << "north open" << at;
      if (c == 0 && (w & WallWest) == 0) return ::testing::AssertionFailure() << "west open" << at;
      if (r == rows - 1 && (w & WallSouth) == 0) {
        return ::testing::AssertionFailure() << "south open" << at;
      }
      if (c == cols - 1 && (w & WallEast) == 0) {
        return ::testing::AssertionFailure() << "east open" << at;
      }
      // Each inner wall is stored in both cells beside it, and the two copies must agree.
      if (c + 1 < cols && ((w & WallEast) == 0) != ((g.Cells(r, c + 1) & WallWest) == 0)) {
        return ::testing::AssertionFailure() << "east wall cleared on one side only" << at;
      }
      if (r + 1 < rows && ((w & WallSouth) == 0) != ((g.Cells(r + 1, c) & WallNorth) == 0)) {
        return ::testing::AssertionFailure() << "south wall cleared on one side only" << at;
      }
    }
  }
  const int cells = rows * cols;
  if (CountOpenings(g) != cells - 1) {
    return ::testing::AssertionFailure()
           << CountOpenings(g) << " openings for " << cells << " cells";
  }
  // Cells are numbered row by row: with 5 columns, cell 7 is (1, 2), its north neighbour 2 and its
  // south neighbour 12.
  std::vector<char> seen(static_cast<std::size_t>(cells), 0);
  std::vector<int> todo{0};
  seen[0] = 1;
  int reached = 1;
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int r = i / cols;
    const int c = i % cols;
    const int32_t w = g.Cells(r, c);
    // A standing wall gives -1. No bounds check is needed, as the outer walls were found standing
    // above.
    const int next[4] = {(w & WallNorth) == 0 ? i - cols : -1, (w & WallEast) == 0 ? i + 1 : -1,
                         (w & WallSouth) == 0 ? i + cols : -1, (w & WallWest) == 0 ? i - 1 : -1};
    for (const int n : next) {
      if (n < 0 || seen[static_cast<std::size_t>(n)] != 0) continue;
      seen[static_cast<std::size_t>(n)] = 1;
      ++reached;
      todo.push_back(n);
    }
  }
  // The right number of openings is not enough: in a 2 x 3 grid, a ring of four cells plus one
  // opening between the other two makes five, yet only four cells are reached.
  if (reached != cells) {
    return ::testing::AssertionFailure() << reached << " of " << cells << " cells connected";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quorvel::testing
