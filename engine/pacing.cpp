#include "engine/pacing.h"

#include <algorithm>
#include <cmath>

#include "engine/numbers.h"

namespace quorvel {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int32_t kWholeSecondsPerDay = 86400;
// A wait ends early enough that a clock set forward or back is noticed soon after.
constexpr double kLongestWait = 0.25;
// The clock's resolution near midnight (a single-precision number of seconds) is under 8 ms; a
// wait of at least a millisecond keeps a test that falls just short from turning into a spin.
constexpr double kShortestWait = 0.001;

// The seconds from `elapsed` (already past `seconds` or not) until the rounded elapsed time first
// exceeds `seconds`: whole second k = floor(seconds) + 1 is reached half a second before it.
double UntilPauseCanEnd(float seconds, double elapsed) {
  const double first_whole = std::floor(static_cast<double>(seconds)) + 1.0;
  return first_whole - 0.5 - elapsed;
}

}  // namespace

void DefaultRandom::Seed(uint32_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

uint32_t SeedFromClock(float seconds_since_midnight) {
  // Milliseconds since midnight: distinct for starts more than a millisecond apart.
  return static_cast<uint32_t>(
      std::fmod(std::fabs(static_cast<double>(seconds_since_midnight)), kSecondsPerDay) * 1000.0);
}

int64_t Pacing::CountDelay(float delay) {
  // volatile keeps the optimiser from folding the empty loop away: the count is the pacing.
  volatile float i = 0.0F;
  int64_t iterations = 0;
  while (i <= delay) {
    i = i + 1.0F;
    ++iterations;
  }
  return iterations;
}

void Pacing::Pause(float seconds) {
  const double start = clock_.Timer();
  for (;;) {
    const double elapsed = static_cast<double>(clock_.Timer()) - start + kSecondsPerDay;
    const int32_t e = ToInt32(elapsed) % kWholeSecondsPerDay;
    if (static_cast<double>(seconds) < e) return;
    pump_.PumpEvents();
    const double since_start = std::fmod(elapsed, kSecondsPerDay);
    pump_.WaitForInput(
        std::clamp(UntilPauseCanEnd(seconds, since_start), kShortestWait, kLongestWait));
  }
}

}  // namespace quorvel
