#include "engine/pacing.h"

#include <cmath>

#include "engine/numbers.h"

namespace quorvel {
namespace {

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;
constexpr uint64_t kPcgIncrement = 1442695040888963407ULL;
constexpr double kTwoToMinus24 = 1.0 / 16777216.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr int32_t kWholeSecondsPerDay = 86400;

}  // namespace

void DefaultRandom::Seed(uint32_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

float DefaultRandom::Next() {
  const uint64_t old = state_;
  state_ = old * kPcgMultiplier + kPcgIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rot = static_cast<uint32_t>(old >> 59U);
  const uint32_t out = (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
  // The top 24 bits fill a float's mantissa exactly, so the result is always below 1.
  return static_cast<float>(static_cast<double>(out >> 8U) * kTwoToMinus24);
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
  }
}

}  // namespace quorvel
