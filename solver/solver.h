// The animated randomized depth-first solve from the start cell to the end cell.
#pragma once

#include "engine/maze_context.h"

namespace quorvel {

void SolveMaze(MazeContext& ctx);

}  // namespace quorvel
