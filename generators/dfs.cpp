#include "generators/generators.h"

namespace quorvel {

void GenerateDFS(MazeContext&) {}

}  // namespace quorvel
