// The ranges the saver keeps its settings in, whatever a store or a command line says: a speed
// outside 1 to 10 would make the step delay count for ever, a cell size outside 2 to 50 would
// leave a maze of dust or of a handful of cells.
#pragma once

#include <cstdint>

namespace quorvel {

constexpr float kSaverLowestSpeed = 1.0F;
constexpr float kSaverHighestSpeed = 10.0F;
constexpr int16_t kSaverSmallestCell = 2;
constexpr int16_t kSaverLargestCell = 50;

}  // namespace quorvel
