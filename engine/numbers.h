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

// Floor as truncation toward zero, one lower where that rounded a negative fraction up. The
// random draws take it once per animation step, and std::floor is a library sequence on the
// baseline x86-64 instruction set, which has no rounding instruction.
inline int64_t FloorInt64(double v) {
  const auto t = static_cast<int64_t>(v);
  return t - static_cast<int64_t>(static_cast<double>(t) > v);
}

// Floor into the 16-bit and 32-bit ranges, for random numbers and the marker inset.
inline int16_t FloorInt16(double v) {
  return static_cast<int16_t>(FloorInt64(v));
}
inline int32_t FloorInt32(double v) {
  return static_cast<int32_t>(FloorInt64(v));
}

}  // namespace quorvel
