#include <gtest/gtest.h>

#include "shell/frm_ss_main.h"
#include "tests/shell/program_fixture.h"

namespace quorvel {
namespace {

using testing::Input;
using testing::ProgramRun;

constexpr int kClosePump = 400;  // the host closes the window here unless input ended it first

// Runs a full-screen saver with the given input script; the host closes it at kClosePump.
struct SaverRun : ProgramRun {
  // The verify argument is the password check's answer: 1 passes, 0 refuses, and no value means
  // there is no such service.
  explicit SaverRun(bool is_nt, std::optional<int32_t> verify = 1) : ProgramRun("/s") {
    // Platform 2 is the NT family, where the saver closes without asking; 1 is the family that
    // asks.
    host.platform_id = is_nt ? 2 : 1;
    host.verify_result = verify;
    host.At(kClosePump, Input::Close);
  }
  // The pump at which the window was closed by input, or 0 when the host closed it.
  int Exec() {
    EXPECT_EQ(Run(), 0);
    return host.saver_closed ? closed_at : 0;
  }
  int closed_at = 0;
};

// One input with the state it meets; ends and checks are the expected close by input and the
// number of password checks.
struct InputCase {
  const char* name;
  bool is_nt;
  std::optional<int32_t> verify;
  Input input;
  bool ends;
  int checks;
};

TEST(SaverWindow, ClicksAndKeysEndTheSaverAfterThePasswordCheckWhereOneIsNeeded) {
  // The NT key ends the saver although the check would refuse, because it is not asked. 0x10000 is
  // not zero, but its low 16 bits are, so it refuses. With no service the attempt counts as one
  // check and the saver ends.
  const InputCase cases[] = {
      {"NT click", true, 1, Input::Click, true, 0},
      {"NT key", true, 0, Input::KeyDown, true, 0},
      {"check passes", false, 1, Input::Click, true, 1},
      {"check refuses", false, 0, Input::KeyDown, false, 1},
      {"only the low 16 bits count", false, 0x10000, Input::Click, false, 1},
      {"no password service", false, std::nullopt, Input::Click, true, 1},
  };
  for (const InputCase& c : cases) {
    SaverRun run(c.is_nt, c.verify);
    run.host.At(20, c.input);
    run.Run();
    EXPECT_EQ(run.host.saver_closed, c.ends) << c.name;
    EXPECT_EQ(run.host.verify_calls, c.checks) << c.name;
    // Ended by input or by the host's close, the cursor is visible at the end.
    EXPECT_GE(run.host.cursor_counter, 1) << c.name;
  }
}

TEST(SaverWindow, ARefusedCheckHidesTheCursorAgainAndTheMazeGoesOn) {
  SaverRun run(false, 0);
  // Main hides once more, to -6, so the show loop has seven steps to climb before it reaches 1.
  run.host.cursor_counter = -5;
  run.host.At(20, Input::Click);
  int32_t counter_after_check = 0;
  run.host.on_pump = [&](testing::FakeHost& h) {
    // Each step of a cursor loop takes one pump: seven up and two down after the click at pump 20
    // are over well before pump 60.
    if (h.pumps == 60) counter_after_check = h.cursor_counter;
  };
  run.Run();
  ASSERT_EQ(run.host.cursor_at_verify.size(), 1U);
  EXPECT_EQ(run.host.cursor_at_verify[0], 1);  // shown for the password prompt, from -6
  EXPECT_EQ(counter_after_check, -1);
  // Shows that the saver outlived the refusal and that the sample above was really taken.
  EXPECT_GT(run.host.pumps, 60);
}

TEST(SaverWindow, MouseMovesEndTheSaverFromTheFourthOnUnlessIgnored) {
  struct Case {
    const char* stored;
    bool is_nt;
    int moves;
    bool ends;
    int checks;
  };
  // Three moves are only counted and the fourth acts. A refusal does not start the count again, so
  // with five moves the fourth and the fifth each ask, which makes two checks.
  const Case cases[] = {
      {"False", true, 3, false, 0},
      {"False", true, 4, true, 0},
      {"True", true, 10, false, 0},
      // After a refused check the fifth move asks again at once.
      {"False", false, 5, false, 2},
  };
  for (const Case& c : cases) {
    // The refusing answer matters only in the last case, since NT does not ask.
    SaverRun run(c.is_nt, 0);
    run.store.WriteSetting("Quorvel", "Settings", "IgnoreMouse", c.stored);
    for (int i = 0; i < c.moves; ++i) run.host.At(20 + i, Input::MouseMove);
    run.Run();
    const frmSSMain* window = run.program.SaverWindow();
    EXPECT_EQ(run.host.saver_closed, c.ends) << c.stored << " " << c.moves;
    EXPECT_EQ(run.host.verify_calls, c.checks) << c.stored << " " << c.moves;
    // The count stops at 3 and stays 0 when moves are ignored. The std::string makes this a
    // comparison of text, where two char pointers would compare addresses.
    EXPECT_EQ(window->MouseMoves, c.stored == std::string("True") ? 0 : std::min(c.moves, 3));
  }
}

TEST(SaverWindow, APreviewIgnoresAllInputWhateverIsStored) {
  ProgramRun run("/p 77");
  run.host.parent_rect = ClientRect{0, 0, 152, 112};
  run.store.WriteSetting("Quorvel", "Settings", "IgnoreMouse", "False");
  run.store.WriteSetting("Quorvel", "Settings", "MaxCellSize", "30");
  run.store.WriteSetting("Quorvel", "Settings", "MinCellSize", "20");
  // Six moves are more than the four that end a full-screen saver.
  for (int i = 0; i < 6; ++i) run.host.At(10 + i, Input::MouseMove);
  run.host.At(20, Input::Click);
  run.host.At(21, Input::KeyDown);
  run.host.At(kClosePump, Input::Close);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_FALSE(run.host.saver_closed);
  EXPECT_EQ(run.host.verify_calls, 0);
  // The run lasted until the scripted close, so none of the input ended it early.
  EXPECT_GE(run.host.pumps, kClosePump);
  EXPECT_TRUE(run.settings.IgnoreMouse);
  // The preview uses its own sizes, 4 and 8, in place of the stored 30 and 20.
  EXPECT_EQ(run.settings.MaxCellSize, 4);
  EXPECT_EQ(run.settings.MinCellSize, 8);
  EXPECT_EQ(run.program.SaverWindow()->MouseMoves, 0);
}

TEST(SaverWindow, StepDelaysDoubleWithEachSpeedLevel) {
  // The delay is 1000 times (2 to the power of the speed, less 1): speed 3 gives 7 x 1000. These
  // values are exact in a float, so they can be compared for equality.
  const std::pair<float, float> cases[] = {
      {1.0F, 1000.0F}, {2.0F, 3000.0F}, {3.0F, 7000.0F}, {10.0F, 1023000.0F}};
  for (const auto& [speed, delay] : cases) EXPECT_EQ(DelayForSpeed(speed), delay) << speed;

  ProgramRun run("/s");
  run.store.WriteSetting("Quorvel", "Settings", "GenSpeed", "3");
  run.store.WriteSetting("Quorvel", "Settings", "SolveSpeed", "2");
  run.program.Main();
  EXPECT_EQ(run.program.SaverWindow()->GenDelay, 7000.0F);
  EXPECT_EQ(run.program.SaverWindow()->SolveDelay, 3000.0F);
}

TEST(SaverWindow, InitializeSetsThePausesAndSeedsTheRandomSourceFromTheClock) {
  ProgramRun run("/s");
  run.host.clock = 45296.5;  // 12:34:56.5
  // Holds the clock still while Main pumps, so the seed can be worked out from the very time set
  // here.
  run.host.clock_per_pump = 0.0;
  run.program.Main();
  EXPECT_EQ(run.settings.GenPause, 2.0F);
  EXPECT_EQ(run.settings.SolvePause, 2.0F);
  // Seeded once only; a second seed would restart the sequence.
  ASSERT_EQ(run.host.random.seeds.size(), 1U);
  EXPECT_EQ(run.host.random.seeds[0], SeedFromClock(45296.5F));
}

// A further monitor's part, started within the same tick of the clock as the leader, seeds from
// what the leader handed it.
TEST(SaverWindow, APartSeedsTheRandomSourceFromItsHandedSeed) {
  ProgramRun run("/s");
  run.host.clock = 45296.5;
  run.host.clock_per_pump = 0.0;
  run.host.handed_seed = 123456789U;
  run.program.Main();
  EXPECT_EQ(run.host.random.seeds, std::vector<uint32_t>{123456789U});
}

// A stored Algorithm that names no generator still gets a maze carved: a wall opens somewhere.
TEST(SaverWindow, AnAlgorithmOutOfRangeStillCarvesAMaze) {
  for (const char* stored : {"4", "-1", "1e1", "3.5"}) {
    SCOPED_TRACE(stored);
    ProgramRun run("/s");
    run.store.WriteSetting("Quorvel", "Settings", "Algorithm", stored);
    // Equal limits leave the cell size no room to vary.
    run.store.WriteSetting("Quorvel", "Settings", "MaxCellSize", "4");
    run.store.WriteSetting("Quorvel", "Settings", "MinCellSize", "4");
    bool carved = false;
    run.host.on_pump = [&](testing::FakeHost&) {
      // Pumps can come before the window has been created.
      if (run.program.SaverWindow() == nullptr) return;
      const CellArray& cells = run.program.SaverWindow()->grid.Cells;
      for (int row = 0; row < cells.Rows(); ++row) {
        for (int col = 0; col < cells.Cols(); ++col) {
          // A cell with one of its four wall bits cleared has been carved; once seen, the result
          // stays true for the rest of the run.
          carved = carved || (cells(row, col) & AllWalls) != AllWalls;
        }
      }
    };
    run.host.At(kClosePump, Input::KeyDown);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(carved);
  }
}

TEST(SaverWindow, TheCycleRunsAndKeepsTheWindowResponsiveOnATinySurface) {
  // A 3 x 3 window cannot hold one cell after the margin: each cycle clears and pauses.
  ProgramRun run("/s");
  run.host.client_size = {3, 3};
  // The key is noticed only if the empty cycles go on pumping events, so the close by input is the
  // proof that they do.
  run.host.At(kClosePump, Input::KeyDown);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.host.saver_closed);
}

}  // namespace
}  // namespace quorvel
