// Tight references of the depth-first generator, the Kruskal generator and the solver: the same
// algorithms with the same random draws in the same order, but nothing drawn, no delay, no event
// pump, the generator called directly and the smallest data layout the algorithm allows (a byte
// per cell for the generators, two bytes for the solver, a byte per stack entry, one word per
// Kruskal wall). The benchmark measures the saver's own code against these in the same run, and
// checks first that each gives the same maze or route as the saver's code for the same seed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/pacing.h"

namespace quorvel::reference {

// Wall bits (low four) and border flags (high four) per cell, rows first, directions in the
// saver's order; what a freshly laid-out grid holds.
std::vector<uint8_t> WalledGrid(int rows, int cols);

void GenerateDFS(std::vector<uint8_t>& cells, int rows, int cols, DefaultRandom& random,
                 std::vector<uint8_t>& stack);
void GenerateKruskal(std::vector<uint8_t>& cells, int rows, int cols, DefaultRandom& random,
                     std::vector<uint32_t>& edges, std::vector<int32_t>& parent);

// Solver cells: the wall bits (low four) of a carved maze, Path bits next, BackTrack bits above.
void SolveMaze(std::vector<uint16_t>& cells, int cols, int32_t start, int32_t end,
               DefaultRandom& random, std::vector<uint8_t>& stack);

}  // namespace quorvel::reference
