// The Windows icon file (.ico) the resource compiler takes: a directory of images, each either a
// 32-bit bitmap with its alpha channel or, for the largest sizes, a whole PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/icons/icon_picture.h"

namespace quorvel {

struct IcoImage {
  int size;                   // 1 to 256 pixels a side
  std::vector<uint8_t> data;  // IcoBitmap's bytes or a PNG file
};

// The picture as an icon bitmap: the 40-byte header (twice the height, for the mask), the pixels
// bottom row first as blue, green, red, alpha, and an AND mask of zeros (the alpha decides).
std::vector<uint8_t> IcoBitmap(const IconPicture& picture);

// The icon file: its header, one directory entry per image, then the images in that order.
std::vector<uint8_t> IcoFile(const std::vector<IcoImage>& images);

}  // namespace quorvel
