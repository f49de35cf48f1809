#include "engine/render.h"

namespace quorvel {

void DrawGrid(MazeContext&) {}
void EraseWall(MazeContext&, int16_t, int16_t, int16_t) {}
void DrawEndpoints(MazeContext&) {}
void DrawPathStep(MazeContext&, int16_t, int16_t, int16_t) {}
void DrawBackTrack(MazeContext&, int16_t, int16_t, int16_t) {}

}  // namespace quorvel
