/*
 * Unpacks packed colours, red in the lowest byte, into opaque RGBA bytes at the same pixel
 * positions.
 */
#include "platform/web/rgba.h"

namespace quorvel {
namespace {

constexpr unsigned kGreenShift = 8;
constexpr unsigned kBlueShift = 16;
constexpr unsigned kByte = 0xFF;
constexpr uint8_t kOpaque = 0xFF;

}  // namespace

// The rectangle must lie inside the surface, as nothing is clipped; an empty one writes nothing.
void ToRgba(const RasterSurface& surface, const PixelRect& r, uint8_t* rgba) {
  const auto width = static_cast<std::size_t>(surface.Width());
  const Color* pixels = surface.Pixels().data();
  for (int y = r.y; y < r.y + r.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (int x = r.x; x < r.x + r.width; ++x) {
      const std::size_t i = row + static_cast<std::size_t>(x);
      const auto c = static_cast<uint32_t>(pixels[i]);
      uint8_t* out = rgba + i * kRgbaBytes;
      // 0x00FF8040 becomes the bytes 40, 80, FF, FF; the colour's top byte is dropped.
      out[0] = static_cast<uint8_t>(c & kByte);
      out[1] = static_cast<uint8_t>((c >> kGreenShift) & kByte);
      out[2] = static_cast<uint8_t>((c >> kBlueShift) & kByte);
      out[3] = kOpaque;
    }
  }
}

}  // namespace quorvel
