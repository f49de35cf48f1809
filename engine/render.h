// The five drawing operations that turn the grid model into pixels on the surface.
#pragma once

#include <cstdint>

#include "engine/maze_context.h"

namespace quorvel {

void DrawGrid(MazeContext& ctx);
void EraseWall(MazeContext& ctx, int16_t row, int16_t col, int16_t dir);
void DrawEndpoints(MazeContext& ctx);
void DrawPathStep(MazeContext& ctx, int16_t row, int16_t col, int16_t dir);
void DrawBackTrack(MazeContext& ctx, int16_t row, int16_t col, int16_t dir);

}  // namespace quorvel
