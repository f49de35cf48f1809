// The three animated maze generators. Each turns the fully walled grid that SetupMaze laid out and
// DrawGrid drew into a perfect maze, erasing every wall it opens and delaying after each.
#pragma once

#include "engine/maze_context.h"

namespace quorvel {

void GenerateDFS(MazeContext& ctx);
void GeneratePrim(MazeContext& ctx);
void GenerateKruskal(MazeContext& ctx);

}  // namespace quorvel
