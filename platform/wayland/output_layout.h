// Where outputs show the raster. The outputs' logical rectangles (as xdg-output reports them) are
// laid into one raster that spans their bounding box, at the largest of their scales. The
// full-screen saver lays out the one output it shows (a raster of that output's mode at its own
// buffer scale, walls one device pixel wide); a window takes the largest scale of all, so it is
// sharp on a HiDPI output too.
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
