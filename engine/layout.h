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

// The cell geometry: gives the grid cells of `size` pixels and the solve path's inset from a cell's
// corner and its width, a third of the cell on each side with the wall's pixel left out.
void SetCellSize(MazeGrid& grid, int16_t size);

// Places the origin so that rows x cols cells of the grid's size sit in the middle of a
// width x height surface.
void CentreCells(MazeGrid& grid, double width, double height, int16_t rows, int16_t cols);

// Start and end in diagonally opposite corners, by the corner draw k (0 to 3).
void PlaceCorners(MazeGrid& grid, int16_t k);

}  // namespace quorvel
