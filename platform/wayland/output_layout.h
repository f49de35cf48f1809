// Where each output shows its part of the one maze. The outputs' logical rectangles (as xdg-output
// reports them) are laid into one raster that spans their bounding box. The raster has one pixel
// scale for all of them, the largest output scale, so a HiDPI output gets a buffer of its own
// resolution and sharp walls; an output of a lower scale is shown that part reduced by the
// compositor.
#pragma once

#include <vector>

#include "engine/surface.h"

namespace quorvel {

struct OutputPlace {
  // Logical position and size in the compositor's global space.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int scale = 1;  // the output's integer scale; anything below 1 counts as 1

  bool operator==(const OutputPlace&) const = default;
};

struct OutputLayout {
  int scale = 1;  // raster pixels per logical pixel
  // The raster's size, in raster pixels.
  int width = 0;
  int height = 0;
  // The logical position of the raster's top-left corner.
  int origin_x = 0;
  int origin_y = 0;
  // Each output's part of the raster, in raster pixels, in the order given.
  std::vector<PixelRect> parts;
};

// Outputs of no area take an empty part; with none left the raster is 0 x 0.
OutputLayout LayOutOutputs(const std::vector<OutputPlace>& outputs);

}  // namespace quorvel
