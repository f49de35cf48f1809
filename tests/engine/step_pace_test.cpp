// The measured pace of the animation steps against the schedule of the counted loop it replaces,
// on a scripted clock: what each shown frame holds, how input wakes a long step, and how the
// loop's rate is measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

#include "engine/pacing.h"

namespace quorvel {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A steady clock that only the script moves: drawing, pumping and waiting each take their time.
// Every wait shows a frame, as the real waits do before they block.
class ScriptedTime final : public EventPump, public Clock {
 public:
  struct Frame {
    double at;
    int shown;
  };

  void PumpEvents() override {
    t += pump_seconds;
    if (key_at && t >= *key_at) {
      keys.push_back(t);
      key_at.reset();
    }
  }
  void WaitForInput(double max_seconds) override {
    frames.push_back({t, drawn});
    double until = t + std::max(max_seconds, 0.0) + oversleep;
    if (key_at) until = std::min(until, std::max(t, *key_at));
    t = until;
  }
  float Timer() override { return static_cast<float>(t); }
  double Monotonic() override {
    ++clock_reads;
    if (!reads.empty()) {
      t = reads.front();
      reads.pop_front();
    }
    return t;
  }

  double t = 1000.0;
  double pump_seconds = 0.0;
  double oversleep = 0.0;
  std::optional<double> key_at;
  std::deque<double> reads;  // scripted readings, used before the clock's own
  int drawn = 0;
  int clock_reads = 0;
  std::vector<Frame> frames;
  std::vector<double> keys;
};

struct PaceCase {
  const char* name;
  int speed;
  int steps;
  double draw_seconds;
  double pump_seconds;
  double oversleep;
  double iteration = 4e-9;  // about what a desktop processor takes for the counted loop
};

constexpr double kIteration = 4e-9;

float DelayOf(int speed) {
  return static_cast<float>((std::pow(2.0, speed) - 1.0) * 1000.0);
}

TEST(StepPace, EveryFrameShowsTheStepsTheCountedLoopHasDrawnByItsTimeWithinOne) {
  const PaceCase cases[] = {
      {"speed 1, thousands of steps a frame", 1, 60000, 2e-7, 1e-7, 0.0},
      {"speed 1 with waits that end late", 1, 60000, 2e-7, 1e-7, 0.002},
      {"speed 4, about a hundred steps a frame", 4, 6000, 5e-7, 1e-7, 0.0},
      {"speed 7, a few steps a frame", 7, 400, 2e-7, 1e-7, 0.0005},
      {"speed 10, four steps a frame", 10, 2000, 2e-7, 1e-7, 0.001},
      {"speed 10 where a step outlasts two frames", 10, 40, 2e-7, 1e-7, 0.001, 4e-8},
  };
  for (const PaceCase& c : cases) {
    ScriptedTime time;
    time.pump_seconds = c.pump_seconds;
    time.oversleep = c.oversleep;
    DefaultRandom random;
    Pacing pacing(random, time, time);
    pacing.SetIterationSeconds(c.iteration);
    const float delay = DelayOf(c.speed);
    const double step = static_cast<double>(Pacing::Iterations(delay)) * c.iteration;

    // When the spinning loop drew each step: after the previous ones, then its own drawing.
    std::vector<double> drawn_at;
    double spun = time.t;
    const double start = time.t;
    for (int k = 0; k < c.steps; ++k) {
      spun += c.draw_seconds;
      drawn_at.push_back(spun);
      spun += step + c.pump_seconds;
      time.t += c.draw_seconds;
      ++time.drawn;
      pacing.StepDelay(delay);
      time.PumpEvents();
    }

    ASSERT_FALSE(time.frames.empty()) << c.name;
    for (const ScriptedTime::Frame& f : time.frames) {
      // A frame shown now is on the screen one frame later.
      const auto due = std::upper_bound(drawn_at.begin(), drawn_at.end(), f.at + kFrame);
      const auto expected = static_cast<int>(due - drawn_at.begin());
      EXPECT_LE(std::abs(f.shown - expected), 1) << c.name << " at " << f.at - start;
    }
    // The steps run up to a frame ahead; the pause after them begins when the counted loop's
    // would have, or later by the last late wait and the pump after it.
    EXPECT_NEAR(time.t - start, spun - start, kFrame + c.oversleep) << c.name;
    pacing.Pause(-1.0F);
    EXPECT_GE(time.t - start, spun - start - 1e-9) << c.name;
    EXPECT_LE(time.t - start, spun - start + c.oversleep + c.pump_seconds + 1e-9) << c.name;
    // One wait a frame at most, not one a step, and the clock read around the waits only.
    const auto frames = static_cast<double>(time.frames.size());
    EXPECT_LE(frames, (spun - start) / kFrame + 2.0) << c.name;
    EXPECT_LE(time.clock_reads, 3 * static_cast<int>(frames) + 1) << c.name;
  }
}

TEST(StepPace, FullSpeedAndNegativeDelaysNeitherWaitNorReadTheClock) {
  ScriptedTime time;
  DefaultRandom random;
  Pacing pacing(random, time, time);
  pacing.SetIterationSeconds(kIteration);
  time.reads = {1.0};
  for (const float delay : {0.0F, -1.0F, -1e9F}) pacing.StepDelay(delay);
  EXPECT_TRUE(time.frames.empty());
  EXPECT_EQ(time.reads.size(), 1U);
}

TEST(StepPace, AKeyDuringALongStepIsHandledTheMomentItArrivesAndTheStepKeepsItsLength) {
  ScriptedTime time;
  DefaultRandom random;
  Pacing pacing(random, time, time);
  // A step of about a second.
  constexpr double kSlowIteration = 1e-6;
  pacing.SetIterationSeconds(kSlowIteration);
  const float delay = DelayOf(10);
  const double step = static_cast<double>(Pacing::Iterations(delay)) * kSlowIteration;
  const double start = time.t;
  time.key_at = start + 0.25;
  pacing.StepDelay(delay);
  EXPECT_EQ(time.keys, (std::vector<double>{start + 0.25}));
  // The wake for the key neither shortened the step nor lengthened it.
  EXPECT_NEAR(time.t - start, step, 1e-9);
}

TEST(StepPace, AnIterationLastsWhatTheMiddleOfFiveTimedRunsTookAndAPauseTimesAgain) {
  ScriptedTime time;
  DefaultRandom random;
  Pacing pacing(random, time, time);
  constexpr double kRunIterations = 262144.0;
  // Five runs at start: 5, 3, 4, 6 and 7 ms. The middle one is the loop's rate: the fastest had
  // the processor to itself for a moment, the slowest was interrupted.
  time.reads = {0.0, 0.005, 1.0, 1.003, 2.0, 2.004, 3.0, 3.006, 4.0, 4.007, 10.0};
  pacing.StepDelay(1000.0F);
  EXPECT_NEAR(pacing.IterationSeconds() * kRunIterations, 0.005, 1e-12);
  // A pause replaces the oldest run: 2, 3, 4, 6 and 7 ms, so a faster processor is followed.
  time.reads = {20.0, 20.002};
  pacing.Pause(-1.0F);
  EXPECT_NEAR(pacing.IterationSeconds() * kRunIterations, 0.005, 1e-12);  // no pause, no timing
  pacing.Pause(0.0F);
  EXPECT_NEAR(pacing.IterationSeconds() * kRunIterations, 0.004, 1e-12);
}

}  // namespace
}  // namespace quorvel
