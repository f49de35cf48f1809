// Writes a raster surface as an 8-bit RGB PNG.
#pragma once

#include <cstdio>

#include "engine/raster.h"

namespace quorvel {

// False when the image cannot be encoded or written.
bool WritePng(const RasterSurface& surface, std::FILE* out);

}  // namespace quorvel
