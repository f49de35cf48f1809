/*
 * Builds icon bytes in memory, writing multi-byte numbers low byte first by shifts, so the result
 * does not depend on the machine's byte order. IcoBitmap encodes one picture; its bytes, or a
 * PNG's, travel in an IcoImage to IcoFile, which writes a directory of sizes and offsets and then
 * the image data.
 */
#include "tools/icons/ico_file.h"

#include <cassert>

namespace quorvel {
namespace {

constexpr std::uint32_t kBitmapHeaderBytes = 40;
constexpr std::uint16_t kBitsPerPixel = 32;
constexpr std::uint16_t kIconType = 1;
constexpr std::uint32_t kFileHeaderBytes = 6;
constexpr std::uint32_t kEntryBytes = 16;
constexpr int kLargestSide = 256;
constexpr int kMaskRowBits = 32;
constexpr int kBitsPerByte = 8;
constexpr std::uint32_t kByte = 0xFFU;

void Put16(std::vector<uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & kByte));
  out.push_back(static_cast<uint8_t>((value >> kBitsPerByte) & kByte));
}

void Put32(std::vector<uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFU);
  Put16(out, value >> (2 * kBitsPerByte));
}

}  // namespace

std::vector<uint8_t> IcoBitmap(const IconPicture& picture) {
  const auto side = static_cast<std::uint32_t>(picture.size);
  // One bit per pixel, rounded up to whole 32-bit words: 16 pixels take 4 bytes, 48 take 8.
  const std::uint32_t mask_row_bytes = (side + kMaskRowBits - 1) / kMaskRowBits * 4;
  std::vector<uint8_t> out;
  Put32(out, kBitmapHeaderBytes);
  Put32(out, side);
  Put32(out, 2 * side);
  Put16(out, 1);  // planes
  Put16(out, kBitsPerPixel);
  Put32(out, 0);  // no compression
  Put32(out, side * side * 4 + mask_row_bytes * side);
  for (int unused = 0; unused < 4; ++unused) Put32(out, 0);  // resolution and palette: none
  for (int y = picture.size - 1; y >= 0; --y) {
    for (int x = 0; x < picture.size; ++x) {
      // 0xAARRGGBB stored little-endian is blue, green, red, alpha.
      Put32(out, picture.argb[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)]);
    }
  }
  out.resize(out.size() + static_cast<std::size_t>(mask_row_bytes) * side, 0);
  return out;
}

std::vector<uint8_t> IcoFile(const std::vector<IcoImage>& images) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, kIconType);
  Put16(out, static_cast<std::uint32_t>(images.size()));
  // Image data starts right after the directory; with three images that is 6 + 16 * 3 = 54.
  auto offset = static_cast<std::uint32_t>(kFileHeaderBytes + kEntryBytes * images.size());
  for (const IcoImage& image : images) {
    // Past 256 the mask below would yield a wrong side, 257 becoming 1.
    assert(image.size >= 1 && image.size <= kLargestSide);
    // A side of 256 is written as 0, the one byte's overflow.
    const auto side = static_cast<uint8_t>(image.size & static_cast<int>(kByte));
    out.push_back(side);
    out.push_back(side);
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, kBitsPerPixel);
    Put32(out, static_cast<std::uint32_t>(image.data.size()));
    Put32(out, offset);
    // Holds only while the loop below appends the images in this same order with nothing between
    // them.
    offset += static_cast<std::uint32_t>(image.data.size());
  }
  for (const IcoImage& image : images) out.insert(out.end(), image.data.begin(), image.data.end());
  return out;
}

}  // namespace quorvel
