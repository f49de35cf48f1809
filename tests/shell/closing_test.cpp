// A close must end the saver whenever it arrives: before the window exists, at the pump that
// delivers the first activation, inside a handler's cursor loop. The fake host delivers due input
// before the queued activation, so a close there finds the activation still pending when its own
// cursor loop pumps.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/shell/program_fixture.h"

namespace quorvel {
namespace {

using testing::Input;
using testing::ProgramRun;
using testing::ScriptExhausted;

constexpr int kHostClosePump = 400;  // a late host close, for the runs that must go on
constexpr int kMaxPumps = 3000;      // a lost close runs the cycle into this

struct CloseCase {
  const char* name;
  int32_t cursor_at_start;  // how many pumps Main's HideCursorLoop takes: this + 1
  std::vector<std::pair<int, Input>> script;
  bool is_nt = true;
  int32_t verify = 1;
};

// Runs "/s" with the script; returns the pump count at the end, or -1 when the run never ended.
int RunToEnd(ProgramRun& run, const CloseCase& c) {
  run.host.cursor_counter = c.cursor_at_start;
  run.host.platform_id = c.is_nt ? 2 : 1;
  run.host.verify_result = c.verify;
  run.host.max_pumps = kMaxPumps;
  for (const auto& [pump, input] : c.script) run.host.At(pump, input);
  try {
    EXPECT_EQ(run.Run(), 0) << c.name;
  } catch (const ScriptExhausted&) {
    return -1;
  }
  return run.host.pumps;
}

TEST(Closing, ACloseBeforeOrAtTheFirstActivationEndsTheSaverWithoutStartingTheCycle) {
  // Main's HideCursorLoop takes pumps 1 to 4 here; the first activation is due at pump 5.
  const CloseCase cases[] = {
      {"during Main's cursor loop", 3, {{2, Input::Close}}},
      {"at the activation's pump", 3, {{5, Input::Close}}},
      {"at the activation's pump, twice", 3, {{5, Input::Close}, {5, Input::Close}}},
      {"a click at the activation's pump", 3, {{5, Input::Click}}},
      {"a key with a passing check", 3, {{5, Input::KeyDown}}, false, 1},
      {"a close, then a click that would ask for the password",
       3,
       {{5, Input::Close}, {5, Input::Click}},
       false,
       0},
  };
  for (const CloseCase& c : cases) {
    ProgramRun run("/s");
    const int pumps = RunToEnd(run, c);
    EXPECT_NE(pumps, -1) << c.name << ": the close was lost";
    EXPECT_LE(pumps, 10) << c.name;
    EXPECT_FALSE(run.Called("AttachSurface")) << c.name;
    EXPECT_GE(run.host.cursor_counter, 1) << c.name;
    // Once the window is closing no input asks for the password any more.
    if (c.verify == 0) {
      EXPECT_EQ(run.host.verify_calls, 0) << c.name;
    }
  }
}

TEST(Closing, ACloseDuringTheRunningCycleOrAfterARefusedCheckStillEnds) {
  const CloseCase cases[] = {
      {"in the cycle", 0, {{30, Input::Close}}},
      {"in a refused check's cursor loop", 0, {{30, Input::Click}, {31, Input::Close}}, false, 0},
  };
  for (const CloseCase& c : cases) {
    ProgramRun run("/s");
    const int pumps = RunToEnd(run, c);
    EXPECT_NE(pumps, -1) << c.name << ": the close was lost";
    EXPECT_LE(pumps, 40) << c.name;
    EXPECT_TRUE(run.Called("AttachSurface")) << c.name;
    EXPECT_GE(run.host.cursor_counter, 1) << c.name;
  }
}

TEST(Closing, AnActivationThatArrivesInsideARefusedCheckWaitsAndThenStartsTheCycle) {
  // The click is handled before the pending activation; the check is refused, so the saver must go
  // on: the activation runs once the handler is done, and the host's late close ends the run.
  ProgramRun run("/s");
  const CloseCase c{
      "refused click", 0, {{2, Input::Click}, {kHostClosePump, Input::Close}}, false, 0};
  const int pumps = RunToEnd(run, c);
  EXPECT_GE(pumps, kHostClosePump);
  EXPECT_EQ(run.host.verify_calls, 1);
  EXPECT_EQ(std::count(run.host.calls.begin(), run.host.calls.end(), "AttachSurface 48x36"), 1);
  EXPECT_GE(run.host.cursor_counter, 1);
}

}  // namespace
}  // namespace quorvel
