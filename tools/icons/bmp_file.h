// A Windows bitmap file (.bmp) as the installer's pages load it: 24 bits a pixel, uncompressed,
// rows bottom first.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/icons/icon_picture.h"

namespace quorvel {

// The file: its 14-byte header, the 40-byte picture header, then each row from the bottom up as
// blue, green, red, padded to a whole number of 4 bytes. The alpha is dropped.
std::vector<std::uint8_t> BmpFile(const WidePicture& picture);

}  // namespace quorvel
