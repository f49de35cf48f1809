/*
 * Unpacks the surface's colours into rows of red, green and blue bytes, which libpng's simplified
 * interface encodes straight to the caller's stream, left open here.
 */
#include "tools/png_writer.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace quorvel {
namespace {

constexpr int kChannels = 3;
constexpr uint32_t kByte = 0xFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;

}  // namespace

bool WritePng(const RasterSurface& surface, std::FILE* out) {
  const int width = surface.Width();
  const int height = surface.Height();
  if (width <= 0 || height <= 0) return false;
  // Colours are packed red + 256 * green + 65536 * blue.
  std::vector<png_byte> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels);
  for (const Color c : surface.Pixels()) {
    const auto v = static_cast<uint32_t>(c);
    // Red is the lowest byte: 0x336699 gives 0x99, 0x66, 0x33, and bits above the low 24 are
    // dropped.
    rgb.push_back(static_cast<png_byte>(v & kByte));
    rgb.push_back(static_cast<png_byte>((v >> kGreenShift) & kByte));
    rgb.push_back(static_cast<png_byte>((v >> kBlueShift) & kByte));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The rows in rgb have no padding, so the stride is width * 3 bytes.
  const bool ok =
      png_image_write_to_stdio(&image, out, 0, rgb.data(), width * kChannels, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace quorvel
