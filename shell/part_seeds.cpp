/*
 * Hands out consecutive seeds from a clock-derived start.
 */
#include "shell/part_seeds.h"

namespace quorvel {

PartSeeds::PartSeeds(float seconds_since_midnight) : next_(SeedFromClock(seconds_since_midnight)) {}

uint32_t PartSeeds::Next() {
  const auto seed = static_cast<uint32_t>(kClockSeeds + next_);
  // The wrap keeps kClockSeeds + next_ within 32 bits.
  next_ = (next_ + 1) % kPartSeeds;
  return seed;
}

}  // namespace quorvel
