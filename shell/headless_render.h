// One cycle of the saver's own code on a raster surface, with zero delays and no pauses, stopped
// after the requested stage: the mazes of quorvel-render and the web saver's shared mazes.
#pragma once

#include <cstdint>

#include "engine/raster.h"
#include "engine/run_cycle.h"

namespace quorvel {

// A side of 8192 pixels keeps every coordinate well inside 16 bits and the image below 256 MiB.
constexpr int kLargestRenderSide = 8192;

// What to draw: the surface's size, the seed of the cycle's random numbers, and the settings.
struct HeadlessOptions {
  int Width = 0;
  int Height = 0;
  uint32_t Seed = 0;
  // The saver's defaults with an empty settings store.
  int16_t Algorithm = 0;
  int16_t MinCellSize = 2;
  int16_t MaxCellSize = 40;
  bool ShowBackTracks = true;
  CycleStage Stage = CycleStage::Solved;
};

struct HeadlessMaze {
  RasterSurface Surface;
  MazeGrid Grid;
  ColorRoles Colors;
  SchemeTable SchemeColors{};
  CycleResult Result;
};

// Fills maze (kept by the caller, since the surface is large) from the options.
void RenderHeadless(const HeadlessOptions& options, HeadlessMaze& maze);

}  // namespace quorvel
