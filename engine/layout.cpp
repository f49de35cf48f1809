#include "engine/layout.h"

namespace quorvel {

bool SetupMaze(MazeContext& ctx) {
  ctx.grid.Rows = 0;
  ctx.grid.Cols = 0;
  ctx.grid.Cells.Redim(0, 0);
  return false;
}

}  // namespace quorvel
