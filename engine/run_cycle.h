// One maze cycle in the saver's order: lay out, clear, draw the grid, draw the algorithm, carve,
// mark the endpoints, pause, solve, pause. The saver window repeats it forever; the headless
// renderer stops it after a stage.
#pragma once

#include <cstdint>

#include "engine/maze_context.h"

namespace quorvel {

using MazeStep = void (*)(MazeContext&);

// The generators and the solver live in their own libraries; the cycle is handed them.
struct MazeAlgorithms {
  MazeStep GenerateDFS = nullptr;
  MazeStep GeneratePrim = nullptr;
  MazeStep GenerateKruskal = nullptr;
  MazeStep SolveMaze = nullptr;
};

enum class CycleStage {
  Grid,       // after DrawGrid
  Generated,  // after the first DrawEndpoints
  Solved,     // after SolveMaze
  Complete,   // the whole cycle, pauses included
};

struct CycleResult {
  bool laid_out = false;  // false: the surface could not hold one cell
  int16_t algorithm = 0;  // the generator that ran, 1 to 3, or 0 when none did
};

CycleResult RunOneCycle(MazeContext& ctx, const MazeAlgorithms& algorithms,
                        CycleStage stop_after = CycleStage::Complete);

}  // namespace quorvel
