// The narrow view of the saver window's maze state that layout, rendering, the generators and the
// solver work through.
#pragma once

#include <cstdint>

#include "engine/colors.h"
#include "engine/grid.h"
#include "engine/pacing.h"
#include "engine/surface.h"

namespace quorvel {

// The settings a cycle reads, copied from the process-wide record by the saver window.
struct CycleSettings {
  int16_t Algorithm = 0;  // 0 random, 1 depth-first, 2 Prim, 3 Kruskal
  bool ShowSolve = true;
  bool ShowBackTracks = true;
  float GenPause = 2.0F;
  float SolvePause = 2.0F;
  int16_t MinCellSize = 2;
  int16_t MaxCellSize = 40;
};

struct MazeContext {
  MazeGrid& grid;
  ColorRoles& colors;
  const SchemeTable& SchemeColors;
  Surface& surface;
  Pacing& pacing;
  float GenDelay = 0.0F;
  float SolveDelay = 0.0F;
  CycleSettings settings;
};

}  // namespace quorvel
