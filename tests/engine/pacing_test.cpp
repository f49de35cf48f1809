#include "engine/pacing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "tests/fake/fake_host.h"

namespace quorvel {
namespace {

using testing::FakeHost;
using testing::Input;

class PacingTest : public ::testing::Test {
 protected:
  FakeHost host;
  Pacing pacing{host.random, host, host};
};

struct PauseCase {
  const char* name;
  double start;
  float seconds;
  int pumps;
};

TEST_F(PacingTest, PauseWaitsUntilTheRoundedElapsedTimeExceedsItsArgument) {
  // The clock advances a quarter second per pump, so every elapsed time is exact.
  const PauseCase cases[] = {
      {"two seconds last past 2.5 s", 1000.0, 2.0F, 11},
      {"also across midnight", 86399.0, 2.0F, 11},
      {"zero waits past half a second", 500.0, 0.0F, 3},
      {"negative returns without pumping", 500.0, -1.0F, 0},
  };
  for (const PauseCase& c : cases) {
    host.clock = c.start;
    host.clock_per_pump = 0.25;
    host.pumps = 0;
    pacing.Pause(c.seconds);
    EXPECT_EQ(host.pumps, c.pumps) << c.name;
  }
}

TEST_F(PacingTest, PauseAtExactlyTwoAndAHalfSecondsStillWaits) {
  // 86402.5 rounds to the even 86402: two whole seconds, not yet more than two.
  host.clock = 10.0;
  host.on_pump = [](FakeHost& h) { h.clock = h.pumps == 1 ? 12.5 : 12.75; };
  pacing.Pause(2.0F);
  EXPECT_EQ(host.pumps, 2);
}

struct WaitingCase {
  const char* name;
  double start;
  float seconds;
  double end;  // the pause may end no earlier than just past this reading
};

TEST_F(PacingTest, PauseWaitsForTheEarliestMomentItCouldEndInsteadOfPumpingBackToBack) {
  // Only the waits move the clock: a pause that pumped without waiting would never end.
  host.waits_pass_time = true;
  host.max_pumps = 100;
  const WaitingCase cases[] = {
      {"two seconds", 1000.0, 2.0F, 1002.5},
      {"from a fraction of a second", 1000.3, 2.0F, 1002.8},
      {"across midnight", 86399.0, 2.0F, 1.5},
      {"a fraction of a second", 500.0, 0.6F, 500.5},
      {"zero", 500.0, 0.0F, 500.5},
  };
  for (const WaitingCase& c : cases) {
    host.clock = c.start;
    host.pumps = 0;
    host.waits.clear();
    pacing.Pause(c.seconds);
    EXPECT_GT(host.clock, c.end) << c.name;
    EXPECT_LT(host.clock, c.end + 0.01) << c.name;
    // A wait of at most a quarter second each, so a clock that is set meanwhile is seen soon.
    EXPECT_LE(host.pumps, 14) << c.name;
    EXPECT_EQ(host.waits.size(), static_cast<std::size_t>(host.pumps)) << c.name;
    for (const double w : host.waits) {
      EXPECT_GT(w, 0.0) << c.name;
      EXPECT_LE(w, 0.25) << c.name;
    }
  }
}

TEST_F(PacingTest, APauseWithANegativeArgumentNeitherPumpsNorWaits) {
  pacing.Pause(-1.0F);
  EXPECT_EQ(host.pumps, 0);
  EXPECT_TRUE(host.waits.empty());
}

// Notes the clock's reading whenever a key reaches the window.
class KeyClock final : public SaverWindowEvents {
 public:
  explicit KeyClock(FakeHost& host) : host_(host) {}
  void Activate() override {}
  void Click() override {}
  void KeyDown() override { keys.push_back(host_.clock); }
  void MouseMove() override {}
  void Resized() override {}
  void QueryUnload() override {}
  std::vector<double> keys;

 private:
  FakeHost& host_;
};

TEST_F(PacingTest, InputDuringAPauseIsHandledTheMomentItArrives) {
  KeyClock window(host);
  host.CreateSaverWindow(window);
  host.waits_pass_time = true;
  host.clock = 1000.0;
  host.AtTime(1000.1, Input::KeyDown);
  host.AtTime(1001.3, Input::KeyDown);
  pacing.Pause(2.0F);
  EXPECT_EQ(window.keys, (std::vector<double>{1000.1, 1001.3}));
  EXPECT_GT(host.clock, 1002.5);
}

TEST(StepDelay, CountsFloorOfTheDelayPlusOneIterations) {
  const std::pair<float, int64_t> cases[] = {
      {0.0F, 0}, {-1.0F, 0}, {0.5F, 1}, {1000.0F, 1001}, {3000.0F, 3001}, {1023000.0F, 1023001},
  };
  for (const auto& [delay, iterations] : cases) {
    EXPECT_EQ(Pacing::CountedLoop(delay), iterations) << delay;
    EXPECT_EQ(Pacing::Iterations(delay), iterations) << delay;
  }
}

TEST_F(PacingTest, RandomIntTakesTheFloorAndOneDrawPerCall) {
  constexpr float kLargestBelowOne = 0.99999994F;
  host.random.script = {0.0F, kLargestBelowOne, 0.5F, 0.7F, 0.3F, kLargestBelowOne};
  EXPECT_EQ(pacing.RandomInt(10), 0);
  EXPECT_EQ(pacing.RandomInt(10), 9);
  EXPECT_EQ(pacing.RandomInt(10), 5);
  EXPECT_EQ(pacing.RandomInt(1), 0);
  EXPECT_EQ(pacing.RandomInt(0), 0);
  EXPECT_EQ(pacing.RandomInt(32767), 32766);
  EXPECT_EQ(host.random.draws, 6);
}

TEST_F(PacingTest, RandomLongFormsTheProductInDoublePrecision) {
  constexpr float kLargestBelowOne = 0.99999994F;
  host.random.script = {kLargestBelowOne, 0.5F};
  // In single precision the product would round up to n itself.
  EXPECT_EQ(pacing.RandomLong(2147483647), 2147483519);
  EXPECT_EQ(pacing.RandomLong(7), 3);
  EXPECT_EQ(host.random.draws, 2);
}

// A negative n (the one case a layout may pass, its result unused) still takes the floor, which
// lies below the product, not the truncation toward zero.
TEST_F(PacingTest, RandomIntAndLongTakeTheFloorOfANegativeProduct) {
  host.random.script = {0.5F, 0.0F, 0.25F, 0.5F};
  EXPECT_EQ(pacing.RandomInt(-3), -2);
  EXPECT_EQ(pacing.RandomInt(-3), 0);
  EXPECT_EQ(pacing.RandomLong(-5), -2);
  EXPECT_EQ(pacing.RandomLong(-4), -2);
  EXPECT_EQ(host.random.draws, 4);
}

TEST(DefaultRandom, StaysInTheUnitIntervalAndRepeatsForTheSameSeed) {
  DefaultRandom a(42);
  DefaultRandom b(42);
  DefaultRandom c(43);
  bool differs = false;
  for (int i = 0; i < 100000; ++i) {
    const float x = a.Next();
    ASSERT_GE(x, 0.0F);
    ASSERT_LT(x, 1.0F);
    ASSERT_EQ(x, b.Next());
    differs = differs || x != c.Next();
  }
  EXPECT_TRUE(differs);
}

// A look-ahead shows the draws to come in their order and takes none of them, also past the end of
// a scripted source's script, where its seeded draws take over.
TEST(RandomPeek, ShowsTheComingDrawsWithoutTakingOne) {
  DefaultRandom random(7);
  testing::ScriptedRandom scripted;
  scripted.script = {0.25F, 0.75F};
  for (RandomSource* source : std::initializer_list<RandomSource*>{&random, &scripted}) {
    constexpr std::size_t kAhead = 6;
    std::vector<float> peeked;
    for (std::size_t k = 0; k < kAhead; ++k) peeked.push_back(source->Peek(k));
    std::vector<float> drawn;
    for (std::size_t k = 0; k < kAhead; ++k) drawn.push_back(source->Next());
    EXPECT_EQ(peeked, drawn);
  }
  EXPECT_EQ(scripted.draws, 6);
}

TEST_F(PacingTest, PeekLongGivesWhatTheComingRandomLongCallsWill) {
  host.random.script = {0.99999994F, 0.5F, 0.0F};
  EXPECT_EQ(pacing.PeekLong(0, 2147483647), 2147483519);
  EXPECT_EQ(pacing.PeekLong(1, 9), 4);
  EXPECT_EQ(pacing.PeekLong(2, 9), 0);
  EXPECT_EQ(pacing.PeekLong(1, -5), -3);
  EXPECT_EQ(host.random.draws, 0);
  EXPECT_EQ(pacing.RandomLong(2147483647), 2147483519);
  EXPECT_EQ(pacing.RandomLong(9), 4);
}

TEST(SeedFromClock, DiffersForStartsAMomentApart) {
  EXPECT_NE(SeedFromClock(1000.0F), SeedFromClock(1000.5F));
  EXPECT_EQ(SeedFromClock(0.0F), 0U);
}

}  // namespace
}  // namespace quorvel
