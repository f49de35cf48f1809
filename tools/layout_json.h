// The layout file of quorvel-render: the grid record, the drawn scheme and algorithm, and every
// cell word, as JSON.
#pragma once

#include <cstdint>
#include <string>

#include "engine/maze_context.h"

namespace quorvel {

// algorithm: the generator that ran (1 to 3), 0 when none has run yet.
std::string LayoutJson(const MazeGrid& grid, const ColorRoles& colors, int16_t algorithm);

}  // namespace quorvel
