#include "solver/solver.h"

namespace quorvel {

void SolveMaze(MazeContext&) {}

}  // namespace quorvel
