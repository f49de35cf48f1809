// The saver's number conversions, in one place: float to integer rounds to nearest with halves to
// even, random numbers and the marker inset take the floor, integer division truncates.
#pragma once

#include <cmath>
#include <cstdint>

namespace quorvel {

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline double NearestEven(double v) {
  return std::nearbyint(v);
}

// Nearest with halves to even, saturated into the 16-bit range.
inline int16_t ToInt16(double v) {
  const double r = NearestEven(v);
  if (!(r >= INT16_MIN)) return INT16_MIN;  // also catches NaN
  if (r > INT16_MAX) return INT16_MAX;
  return static_cast<int16_t>(r);
}

// Nearest with halves to even, saturated into the 32-bit range.
inline int32_t ToInt32(double v) {
  const double r = NearestEven(v);
  if (!(r >= INT32_MIN)) return INT32_MIN;
  if (r > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// Floor into the 16-bit and 32-bit ranges, for random numbers and the marker inset.
inline int16_t FloorInt16(double v) {
  return static_cast<int16_t>(std::floor(v));
}
inline int32_t FloorInt32(double v) {
  return static_cast<int32_t>(std::floor(v));
}

}  // namespace quorvel
