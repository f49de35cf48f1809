// The saver's packed colour values (red + 256 green + 65536 blue) as 32-bit DIB pixels, which hold
// blue in their lowest byte (0x00RRGGBB).
#pragma once

#include <cstdint>

#include "engine/raster.h"
#include "engine/surface.h"

namespace quorvel {
namespace dib_pixels {

constexpr uint32_t kByteMask = 0xFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;

}  // namespace dib_pixels

// The layout of a BI_RGB 32-bit DIB section, in which the engine draws the saver's picture.
constexpr PixelFormat kDibPixelFormat{dib_pixels::kBlueShift, dib_pixels::kGreenShift, 0, 0};

inline uint32_t ToDibPixel(Color color) {
  using namespace dib_pixels;
  const auto value = static_cast<uint32_t>(color);
  const uint32_t red = value & kByteMask;
  const uint32_t green = (value >> kGreenShift) & kByteMask;
  const uint32_t blue = (value >> kBlueShift) & kByteMask;
  return (red << kBlueShift) | (green << kGreenShift) | blue;
}

}  // namespace quorvel
