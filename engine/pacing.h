// Random numbers, the step delay and the timed pause that pace every animation step, and the
// platform services they rest on: the random source, the event pump and the clock.
#pragma once

#include <cstdint>

#include "engine/numbers.h"

namespace quorvel {

// Uniform single-precision numbers in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Next() = 0;
  virtual void Seed(uint32_t seed) = 0;
};

// Processes every pending window message, then returns; input handlers may run inside it.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void PumpEvents() = 0;
  // Shows everything drawn so far, then blocks in the platform's wait until input is pending or
  // max_seconds have passed. It may return early and never runs a handler: the next PumpEvents
  // delivers what arrived.
  virtual void WaitForInput(double max_seconds) = 0;
};

// Seconds since midnight, with a fraction.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual float Timer() = 0;
};

// A small permuted congruential generator: the same seed gives the same draws on every platform.
// Next is defined here so that a caller holding a RandomSource can have the call devirtualised
// and inlined (the generators draw once per step).
class DefaultRandom final : public RandomSource {
 public:
  explicit DefaultRandom(uint32_t seed = 0) { Seed(seed); }
  float Next() override {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<uint32_t>(old >> 59U);
    const uint32_t out = (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
    // The top 24 bits fill a float's mantissa exactly, so the result is always below 1.
    return static_cast<float>(static_cast<double>(out >> 8U) * kTwoToMinus24);
  }
  void Seed(uint32_t seed) override;

 private:
  static constexpr uint64_t kMultiplier = 6364136223846793005ULL;
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  static constexpr double kTwoToMinus24 = 1.0 / 16777216.0;
  uint64_t state_ = 0;
};

// A seed taken from the clock's reading, so that two runs a moment apart draw different mazes.
uint32_t SeedFromClock(float seconds_since_midnight);

class Pacing {
 public:
  Pacing(RandomSource& random, EventPump& pump, Clock& clock)
      : random_(random), pump_(pump), clock_(clock) {}

  // floor(r * n) with r the next draw; one draw per call whatever n is; 0 for n = 0. Inline:
  // the generators and the solver draw once per step. For n >= 0 the product is never negative
  // and truncation is its floor: the common case makes one conversion, on the path from the draw
  // to the cell it picks.
  int16_t RandomInt(int16_t n) {
    const double p = static_cast<double>(random_.Next()) * n;
    return n >= 0 ? static_cast<int16_t>(p) : FloorInt16(p);
  }
  int32_t RandomLong(int32_t n) {
    const double p = static_cast<double>(random_.Next()) * n;
    return n >= 0 ? static_cast<int32_t>(p) : FloorInt32(p);
  }

  // Busy-waits floor(delay) + 1 counted iterations (none for delay <= 0) without pumping; returns
  // the number of iterations made. A zero delay (full speed) returns here without a call.
  static int64_t StepDelay(float delay) { return delay == 0.0F ? 0 : CountDelay(delay); }

  // Returns once more than `seconds` have passed, rounded to whole seconds, also across midnight;
  // a negative argument returns at once. Until then it pumps events, and between pumps waits for
  // input or for the earliest moment the pause could end, whichever comes first.
  void Pause(float seconds);

  void PumpEvents() { pump_.PumpEvents(); }

 private:
  // The counted loop of StepDelay, out of line so that its volatile counter stays in one place.
  static int64_t CountDelay(float delay);

  RandomSource& random_;
  EventPump& pump_;
  Clock& clock_;
};

}  // namespace quorvel
