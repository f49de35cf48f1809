#include "generators/generators.h"

namespace quorvel {

void GenerateKruskal(MazeContext&) {}

}  // namespace quorvel
