// The seeds a full-screen saver's leader hands the parts it starts for its further monitors. The
// leader itself seeds from the clock, whose seeds are fewer than kClockSeeds; every part's seed
// lies above them all and differs from every other seed handed out in the run, so no two
// monitors draw the same maze, however close together their processes start. The first seed
// follows the clock too, so a monitor's mazes change from run to run.
#pragma once

#include <cstdint>

#include "engine/pacing.h"

namespace quorvel {

class PartSeeds {
 public:
  explicit PartSeeds(float seconds_since_midnight);

  // The seed for the next part started, a restarted one too.
  uint32_t Next();

 private:
  // How many seeds lie above the clock's: only after that many parts do they come round again.
  static constexpr uint64_t kPartSeeds = (uint64_t{1} << 32U) - kClockSeeds;
  uint64_t next_;
};

}  // namespace quorvel
