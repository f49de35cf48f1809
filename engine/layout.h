// SetupMaze: picks the scheme, a cell size and margins, and lays out a fully walled grid with its
// start and end corners. It draws nothing.
#pragma once

#include <cstdint>

#include "engine/maze_context.h"

namespace quorvel {

// Returns false when the surface cannot hold one cell after the margin; the grid is then empty
// (no rows, no columns) and nothing may index it. All five draws are taken either way.
bool SetupMaze(MazeContext& ctx);

// Sets Rows and Cols and gives every cell its four walls and its border flags (steps of SetupMaze
// that the tests and benchmarks also use to build grids of a chosen shape).
void LayOutCells(MazeGrid& grid, int16_t rows, int16_t cols);

// Start and end in diagonally opposite corners, by the corner draw k (0 to 3).
void PlaceCorners(MazeGrid& grid, int16_t k);

}  // namespace quorvel
