// One cycle of the saver's own code on a raster surface, with zero delays and no pauses, stopped
// after the requested stage.
#pragma once

#include "engine/raster.h"
#include "engine/run_cycle.h"
#include "tools/render_options.h"

namespace quorvel {

struct HeadlessMaze {
  RasterSurface Surface;
  MazeGrid Grid;
  ColorRoles Colors;
  SchemeTable SchemeColors{};
  CycleResult Result;
};

// Fills maze (kept by the caller, since the surface is large) from the options.
void RenderHeadless(const RenderOptions& options, HeadlessMaze& maze);

}  // namespace quorvel
