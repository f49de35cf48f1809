// The union-find of GenerateKruskal over the grid's UnionParent bytes. An entry below 0 marks a
// root and holds its set's size negated; an entry of 0 or more is the index of a cell of the same
// set nearer the root. FindSet compresses the path it walks; UnionSets joins two roots by size.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/work_array.h"
#include "generators/packed_entries.h"

namespace quorvel {

// UnionParent's entries, Bytes bytes each (3 or 4), in two's complement. A lookup at a random cell
// misses the caches on large grids; the narrower the entry the fewer pages and lines the array
// spans.
template <std::size_t Bytes>
class UnionLinks {
 public:
  // Grids with fewer cells than this fit every index and every negated set size in an entry.
  static constexpr int64_t kCellLimit = int64_t{1} << (Bytes * 8 - 1);

  // Sizes the array to `entries` entries, each the root of a set of one cell (-1, all bits set).
  static UnionLinks Fresh(std::vector<uint8_t>& bytes, std::size_t entries) {
    RefillWorkArray(bytes, entries * Bytes + PackedEntry<Bytes>::PaddingBytes, uint8_t{0xFF});
    return UnionLinks(bytes);
  }
  explicit UnionLinks(std::vector<uint8_t>& bytes) : bytes_(bytes.data()) {}

  int32_t Get(int32_t i) const {
    // Moves the entry's sign bit to the top, then back down, copying it into the bytes above.
    return static_cast<int32_t>(PackedEntry<Bytes>::Load(Address(i)) << kUnusedBits) >> kUnusedBits;
  }
  void Set(int32_t i, int32_t value) {
    PackedEntry<Bytes>::Store(Address(i), static_cast<uint32_t>(value));
  }
  const uint8_t* Address(int32_t i) const { return bytes_ + static_cast<std::size_t>(i) * Bytes; }
  uint8_t* Address(int32_t i) { return bytes_ + static_cast<std::size_t>(i) * Bytes; }

 private:
  static constexpr unsigned kUnusedBits = 32 - Bytes * 8;
  uint8_t* bytes_;
};

// The root of x's set. Two passes instead of recursion, with the same result: find the root, then
// point every cell on the path from x straight at it. The last cell on the path already points
// there and is not written again: most lookups are one link from the root, and a store would mark
// that cell's line changed, to be written back to memory when the cache evicts it.
template <std::size_t Bytes>
int32_t FindSet(UnionLinks<Bytes> parent, int32_t x) {
  int32_t root = x;
  for (int32_t up = parent.Get(root); up >= 0; up = parent.Get(root)) root = up;
  while (x != root) {
    const int32_t up = parent.Get(x);
    if (up != root) parent.Set(x, root);
    x = up;
  }
  return root;
}

// Joins the sets of the roots a and b, a != b: the larger set's root stays a root. Sizes are
// stored negated; on a tie a, the set of the wall's own cell, stays the root.
template <std::size_t Bytes>
void UnionSets(UnionLinks<Bytes> parent, int32_t a, int32_t b) {
  const int32_t pa = parent.Get(a);
  const int32_t pb = parent.Get(b);
  assert(a != b && pa < 0 && pb < 0);
  if (pa <= pb) {
    parent.Set(a, pa + pb);
    parent.Set(b, a);
  } else {
    parent.Set(b, pb + pa);
    parent.Set(a, b);
  }
}

}  // namespace quorvel
