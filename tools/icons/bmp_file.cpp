/*
 * Turns a picture into file bytes in one forward pass: the sizes are worked out first, since the
 * headers state them ahead of the pixels, then the fields go out in file order, followed by the
 * rows.
 */
#include "tools/icons/bmp_file.h"

#include <cassert>

namespace quorvel {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kBytesPerPixel = 3;
constexpr std::uint32_t kRowAlignment = 4;
// 96 dots an inch, in dots a metre.
constexpr std::uint32_t kDotsPerMetre = 3780;
constexpr int kBitsPerByte = 8;
constexpr std::uint32_t kByte = 0xFFU;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & kByte));
  out.push_back(static_cast<std::uint8_t>((value >> kBitsPerByte) & kByte));
}

// Low half first, so the bytes are little-endian whatever the host's order: 3780 (0xEC4) becomes
// C4 0E 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFU);
  Put16(out, value >> (2 * kBitsPerByte));
}

}  // namespace

std::vector<std::uint8_t> BmpFile(const WidePicture& picture) {
  // The pixel loop indexes argb with no other bounds check, and this one is gone when NDEBUG is
  // defined.
  assert(picture.width > 0 && picture.height > 0 &&
         picture.argb.size() ==
             static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  const auto width = static_cast<std::uint32_t>(picture.width);
  const auto height = static_cast<std::uint32_t>(picture.height);
  // Rounds up to a multiple of 4: width 5 needs 15 bytes and gets 16, width 164 needs 492 and gets
  // no padding.
  const std::uint32_t row_bytes =
      (width * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  const std::uint32_t pixel_bytes = row_bytes * height;
  const std::uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;

  std::vector<std::uint8_t> out;
  out.reserve(offset + pixel_bytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixel_bytes);
  Put32(out, 0);  // reserved
  Put32(out, offset);
  Put32(out, kInfoHeaderBytes);
  Put32(out, width);
  Put32(out, height);  // positive: bottom row first
  Put16(out, 1);       // planes
  Put16(out, kBitsPerPixel);
  Put32(out, 0);  // no compression
  Put32(out, pixel_bytes);
  Put32(out, kDotsPerMetre);
  Put32(out, kDotsPerMetre);
  Put32(out, 0);  // no palette
  Put32(out, 0);
  // The test comes before the decrement, so the body sees height - 1 down to 0 and never the
  // wrapped unsigned value.
  for (std::uint32_t y = height; y-- > 0;) {
    const std::size_t row_start = out.size();
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t pixel = picture.argb[static_cast<std::size_t>(y) * width + x];
      // Lowest byte first: 0xFF102030 is written as 30 20 10.
      out.push_back(static_cast<std::uint8_t>(pixel & kByte));
      out.push_back(static_cast<std::uint8_t>((pixel >> kBitsPerByte) & kByte));
      out.push_back(static_cast<std::uint8_t>((pixel >> (2 * kBitsPerByte)) & kByte));
    }
    // Zero padding; row_bytes is never below the bytes just written, so no pixel is cut off.
    out.resize(row_start + row_bytes, 0);
  }
  return out;
}

}  // namespace quorvel
