// SetupMaze: picks the scheme, a cell size and margins, and lays out a fully walled grid with its
// start and end corners. It draws nothing.
#pragma once

#include "engine/maze_context.h"

namespace quorvel {

// Returns false when the surface cannot hold one cell after the margin; the grid is then empty
// (no rows, no columns) and nothing may index it.
bool SetupMaze(MazeContext& ctx);

}  // namespace quorvel
