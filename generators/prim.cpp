#include "generators/generators.h"

namespace quorvel {

void GeneratePrim(MazeContext&) {}

}  // namespace quorvel
