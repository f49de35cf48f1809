// Entries of 3 or 4 bytes in a byte array, read and written as whole 32-bit words: one load and one
// store an entry. Byte by byte, Kruskal's loop took about twice as long on a grid far larger than
// the caches, where most of its loads and stores miss. A 3-byte entry's word takes in the first
// byte of the entry after it (written back unchanged), so an array holds PaddingBytes after its
// last entry.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorvel {

// Every target the saver builds for is little-endian: an entry's bytes are its word's low bytes.
static_assert(std::endian::native == std::endian::little);

template <std::size_t Bytes>
struct PackedEntry {
  static_assert(Bytes >= 3 && Bytes <= 4);
  static constexpr std::size_t PaddingBytes = sizeof(uint32_t) - Bytes;
  static constexpr uint32_t kMask = Bytes == 4 ? ~uint32_t{0} : (uint32_t{1} << (8 * Bytes)) - 1;

  static uint32_t Load(const uint8_t* at) {
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word & kMask;
  }
  static void Store(uint8_t* at, uint32_t value) {
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    word = (word & ~kMask) | (value & kMask);
    std::memcpy(at, &word, sizeof word);
  }
};

}  // namespace quorvel
