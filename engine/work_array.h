// How the maze's arrays keep their storage from one maze to the next: a new maze reuses what the
// last one held, so mazes of alike sizes allocate nothing, but storage of more than twice what the
// new maze needs is given back, so that one small-celled maze does not hold its arrays for the
// rest of the run. Storage too small for the new maze is given back before the new storage is
// had: grown in place, the old and the new storage would both be held for a moment, and that
// moment is the run's peak.
#pragma once

#include <cstddef>
#include <vector>

namespace quorvel {

constexpr std::size_t kWorkArraySlack = 2;

// True when storage for `capacity` elements is too much to keep for a maze that needs `needed`.
constexpr bool HoldsTooMuch(std::size_t capacity, std::size_t needed) {
  return capacity > kWorkArraySlack * needed;
}

// True when storage for `capacity` elements is kept for a maze that needs `needed`.
constexpr bool Fits(std::size_t capacity, std::size_t needed) {
  return capacity >= needed && !HoldsTooMuch(capacity, needed);
}

// Gives the array's storage back when it holds too much for `needed` elements; the array is then
// empty. Otherwise it is left as it is.
template <typename T>
void ReleaseExcess(std::vector<T>& array, std::size_t needed) {
  if (HoldsTooMuch(array.capacity(), needed)) std::vector<T>().swap(array);
}

// Makes the array `needed` elements of `value`, in the storage it holds when that Fits, else in
// new storage had only after the old was given back.
template <typename T>
void RefillWorkArray(std::vector<T>& array, std::size_t needed, const T& value) {
  if (!Fits(array.capacity(), needed)) std::vector<T>().swap(array);
  array.assign(needed, value);
}

// Gives the array's storage back.
template <typename T>
void ReleaseWorkArray(std::vector<T>& array) {
  std::vector<T>().swap(array);
}

}  // namespace quorvel
