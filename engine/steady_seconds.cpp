/*
 * Reads the monotonic clock as fractional seconds.
 */
#include <chrono>

#include "engine/pacing.h"

namespace quorvel {

double SteadySeconds() {
  // The epoch is unspecified, so only differences carry meaning.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace quorvel
