// Random numbers, the step delay and the timed pause that pace every animation step, and the
// platform services they rest on: the random source, the event pump and the clock.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/numbers.h"

namespace quorvel {

// Uniform single-precision numbers in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Next() = 0;
  // The number Next would give after `ahead` further draws (Peek(0): the next one), without taking
  // a draw. A hint for callers that fetch ahead what the coming draws will pick: a seed or another
  // draw in between makes it stale, which may cost them time but never changes a draw.
  virtual float Peek(std::size_t ahead) const = 0;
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

// Seconds since midnight, with a fraction; and a steady clock that paces the animation steps.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual float Timer() = 0;
  // Seconds from an arbitrary origin, never set back: the platform's steady clock.
  virtual double Monotonic() = 0;
};

// The process's steady clock in seconds, for the platforms whose C++ runtime has one. In a file of
// its own, so that a build that does not use it (the browser's) does not link it.
double SteadySeconds();

// A small permuted congruential generator: the same seed gives the same draws on every platform.
// Next is defined here so that a caller holding a RandomSource can have the call devirtualised
// and inlined (the generators draw once per step).
class DefaultRandom final : public RandomSource {
 public:
  explicit DefaultRandom(uint32_t seed = 0) { Seed(seed); }
  float Next() override {
    const uint64_t old = state_;
    state_ = Step(old);
    return Output(old);
  }
  float Peek(std::size_t ahead) const override {
    uint64_t state = state_;
    for (std::size_t i = 0; i < ahead; ++i) state = Step(state);
    return Output(state);
  }
  void Seed(uint32_t seed) override;

 private:
  static constexpr uint64_t Step(uint64_t state) { return state * kMultiplier + kIncrement; }
  // The draw made from `state`: its permuted bits as a number in [0, 1).
  static float Output(uint64_t state) {
    const auto xorshifted = static_cast<uint32_t>(((state >> 18U) ^ state) >> 27U);
    const auto rot = static_cast<uint32_t>(state >> 59U);
    const uint32_t out = (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
    // The top 24 bits fill a float's mantissa exactly, so the result is always below 1.
    return static_cast<float>(static_cast<double>(out >> 8U) * kTwoToMinus24);
  }

  static constexpr uint64_t kMultiplier = 6364136223846793005ULL;
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  static constexpr double kTwoToMinus24 = 1.0 / 16777216.0;
  uint64_t state_ = 0;
};

// A seed taken from the clock's reading, so that two runs a moment apart draw different mazes.
uint32_t SeedFromClock(float seconds_since_midnight);
// SeedFromClock gives fewer than this many seeds: the milliseconds of a day.
constexpr uint32_t kClockSeeds = 86'400'000;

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
  int32_t RandomLong(int32_t n) { return LongOf(random_.Next(), n); }
  // What RandomLong(n) will give `ahead` calls after the next one if nothing else draws in
  // between, without taking a draw: a hint (RandomSource::Peek).
  int32_t PeekLong(std::size_t ahead, int32_t n) const { return LongOf(random_.Peek(ahead), n); }

  // The iterations of the counted loop a delay stands for: floor(delay) + 1, none for delay <= 0.
  // A single-precision counter stops stepping at 2^24, where the loop would never end: longer
  // delays count as that many iterations.
  static int64_t Iterations(float delay) {
    constexpr float kLongest = 16777216.0F;
    return delay > 0.0F ? static_cast<int64_t>(std::min(delay, kLongest)) + 1 : 0;
  }
  // The counted loop itself: spins Iterations(delay) empty iterations and returns their number. It
  // sets the pace: StepDelay waits as long as this loop runs on this machine.
  static int64_t CountedLoop(float delay);

  // One animation step's delay: the time Iterations(delay) runs of the counted loop take here
  // (their rate measured with that loop), added to the time owed. While the steps are no more
  // than a display frame ahead of the clock it returns at once; further ahead, it shows the frame
  // and waits for the clock in the platform's wait, pumping events whenever that wakes, so input
  // is handled as in a pause. Built with QUORVEL_SPUN_PACE it spins the counted loop instead.
  void StepDelay(float delay);

  // Uses this length of an iteration instead of measuring it (the tests' scripted clocks).
  void SetIterationSeconds(double seconds);
  double IterationSeconds() const { return iteration_seconds_; }

  // First waits out the time the steps before it are still owed (at most a frame), then returns
  // once more than `seconds` have passed, rounded to whole seconds, also across midnight; a
  // negative argument returns at once. Until then it pumps events, and between pumps waits for
  // input or for the earliest moment the pause could end, whichever comes first. A pause also
  // times the counted loop once more, so that the pace follows a change of processor speed.
  void Pause(float seconds);

  void PumpEvents() { pump_.PumpEvents(); }

 private:
  // floor(r * n) in 32 bits, the product formed in double precision.
  static int32_t LongOf(float r, int32_t n) {
    const double p = static_cast<double>(r) * n;
    return n >= 0 ? static_cast<int32_t>(p) : FloorInt32(p);
  }
  // Times one run of the counted loop into the ring of recent runs; the pace is their median.
  void TimeOneRun();
  // Waits in the platform's wait, pumping whenever it wakes, until the steps are no more than
  // `allowed` seconds ahead of the clock.
  void CatchUp(double allowed);

  // Runs kept: the middle one is the loop's rate as a maze's worth of spinning sees it.
  static constexpr std::size_t kRuns = 5;

  RandomSource& random_;
  EventPump& pump_;
  Clock& clock_;
  // A 60 Hz display's frame: how far ahead of the clock the drawing may run.
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  std::array<double, kRuns> runs_{};
  std::size_t next_run_ = 0;
  bool measured_ = false;
  bool fixed_rate_ = false;
  double iteration_seconds_ = 0.0;
  // How far the steps are ahead of the clock as it read when they began or a wait last woke: the
  // time the counted loop would still be spinning for them.
  double ahead_ = 0.0;
};

}  // namespace quorvel
