// The canvas's pixel layout: bytes red, green, blue, alpha, row by row. The raster's packed
// colours are converted into it for the changed rectangle only.
#pragma once

#include <cstdint>

#include "engine/raster.h"

namespace quorvel {

constexpr std::size_t kRgbaBytes = 4;

// Converts the rectangle r of surface into rgba, an image of the surface's full size.
void ToRgba(const RasterSurface& surface, const PixelRect& r, uint8_t* rgba);

}  // namespace quorvel
