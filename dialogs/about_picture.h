// The about box's picture: a small solved maze drawn by the saver's own rendering code.
#pragma once

#include "engine/raster.h"

namespace quorvel {

constexpr int kAboutPictureWidth = 152;
constexpr int kAboutPictureHeight = 89;

// A 152 x 89 picture: passages RGB(64, 64, 128), black walls, a frame RGB(160, 160, 255), and the
// white route from the lower left corner to a black end square in the upper right corner.
RasterSurface DrawAboutPicture();

}  // namespace quorvel
