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

// One timed run of the counted loop: about a millisecond on a desktop processor, long against the
// resolution of any steady clock and short enough to leave input waiting for no longer than that.
constexpr float kRunDelay = 262143.0F;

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

int64_t Pacing::CountedLoop(float delay) {
  if (delay == 0.0F) return 0;
  // volatile keeps the optimiser from folding the empty loop away: the count is the pacing.
  volatile float i = 0.0F;
  int64_t iterations = 0;
  while (i <= delay) {
    i = i + 1.0F;
    ++iterations;
  }
  return iterations;
}

void Pacing::SetIterationSeconds(double seconds) {
  iteration_seconds_ = std::max(seconds, 0.0);
  fixed_rate_ = true;
  measured_ = true;
}

void Pacing::TimeOneRun() {
  const double start = clock_.Monotonic();
  const int64_t iterations = CountedLoop(kRunDelay);
  runs_[next_run_] = (clock_.Monotonic() - start) / static_cast<double>(iterations);
  next_run_ = (next_run_ + 1) % kRuns;
  // The middle run: the fastest catches moments when a shared core happened to be free, which a
  // maze's worth of spinning does not see; the slowest was interrupted.
  std::array<double, kRuns> sorted = runs_;
  std::nth_element(sorted.begin(), sorted.begin() + kRuns / 2, sorted.end());
  iteration_seconds_ = std::max(0.0, sorted[kRuns / 2]);
}

#if defined(QUORVEL_SPUN_PACE)
void Pacing::StepDelay(float delay) {
  CountedLoop(delay);
}
#else
void Pacing::StepDelay(float delay) {
  const int64_t iterations = Iterations(delay);
  if (iterations == 0) return;
  if (!measured_) {
    for (std::size_t run = 0; run < kRuns; ++run) TimeOneRun();
    measured_ = true;
  }
  // The counted loop ran after the drawing and pumping of each step, which lengthened every step
  // by their own time: only the loop's time puts the steps ahead of the clock, and the clock is
  // read once they are a frame ahead, not once a step.
  ahead_ += static_cast<double>(iterations) * iteration_seconds_;
  if (ahead_ > kFrameSeconds) CatchUp(kFrameSeconds);
}
#endif

void Pacing::CatchUp(double allowed) {
  double now = clock_.Monotonic();
  const double due = now + ahead_;
  while (due - now > allowed) {
    pump_.WaitForInput(due - now);
    // Whatever woke the wait is handled now, as the pump after a step would; it may end the
    // program or the cycle. The spinning loop had no such pump: its time is the wait's.
    pump_.PumpEvents();
    now = clock_.Monotonic();
  }
  // A wait that ended late is forgiven beyond a frame rather than caught up in a burst.
  ahead_ = std::max(due - now, -kFrameSeconds);
}

void Pacing::Pause(float seconds) {
  // The steps may have run up to a frame ahead of the clock: the pause begins when the counted
  // loop would have finished them, so that it ends when it would have. Nothing animates in a
  // pause: a good moment to time the loop once more. The steps after it start their schedule
  // afresh.
  if (ahead_ > 0.0) CatchUp(0.0);
  ahead_ = 0.0;
  if (measured_ && !fixed_rate_ && seconds >= 0.0F) TimeOneRun();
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
