/*
 * Each test starts the program on the fake host with one command line, then reads back the mode it
 * chose, the window calls it made and the cursor counter. Host fields such as existing titles, the
 * parent rectangle or scripted input have to be set before the start, because Main reads them at
 * once. Tests that call only Main look at the state right after start-up. Those that call Run also
 * go through the event pumps to the exit, which moves the cursor counter again.
 */
#include <gtest/gtest.h>

#include "tests/shell/program_fixture.h"

namespace quorvel {
namespace {

using testing::Input;
using testing::ProgramRun;
using Calls = std::vector<std::string>;

// The counter goes from 0 to -1 in Main, up to 1 for the exit and to 2 at the unload.
TEST(Program, SaverModeHidesTheCursorThenCreatesShowsAndNamesTheWindow) {
  ProgramRun run("/s");
  // Hiding the cursor takes pump 1 and the first activation comes at pump 2, so a key at pump 3
  // finds the saver already running.
  run.host.At(3, Input::KeyDown);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.settings.RunMode, ModeSaver);
  // Asks for 12 calls where 10 are expected, so an extra call after the close would fail the
  // comparison too.
  EXPECT_EQ(run.CallsFrom("GetVersionExA", 12),
            (Calls{"GetVersionExA size=148", "CreateSaverWindow", "ShowSaverWindow", "ScalePixels",
                   "Maximized", "Title QuorvelSaver",
                   // the first activation, after Main has returned
                   "SetWindowPos 4242 -1 0 0 0 0 3", "AttachSurface 48x36", "AutoRedraw on",
                   // the key press: no password check on the NT family
                   "CloseSaverWindow"}));
  // Shown for the exit, and once more as the window unloads.
  EXPECT_EQ(run.host.cursor_counter, 2);
}

// The loop hides at least once and goes on until the counter is negative: -5 gives -6 and -1 gives
// -2, while 0 and 3 both end at -1.
TEST(Program, HideCursorLoopLeavesTheCounterBelowZeroFromAnyStart) {
  for (const int32_t start : {-5, -1, 0, 3}) {
    ProgramRun run("/s");
    run.host.cursor_counter = start;
    // Main alone, since Run would show the cursor again on its way out.
    run.program.Main();
    EXPECT_EQ(run.host.cursor_counter, std::min(start - 1, -1)) << start;
  }
}

TEST(Program, ASecondFullScreenStartEndsBeforeHidingTheCursor) {
  ProgramRun run("/s");
  run.host.another_instance = true;
  run.host.existing_titles = {"QuorvelSaver"};
  EXPECT_EQ(run.Run(), 0);
  EXPECT_FALSE(run.host.saver_created);
  EXPECT_EQ(run.host.cursor_counter, 0);
  // Hiding the cursor pumps events, so zero pumps also shows that the loop was not entered.
  EXPECT_EQ(run.host.pumps, 0);
}

// The claim decides alone when another saver holds it, even one that has not named its window
// yet; the window search still decides whenever this start could claim, or could not.
TEST(Program, TheFullScreenClaimAndTheWindowSearchTogetherDecideASecondStart) {
  // The three inputs of the decision, and whether this start should go on to create its window.
  struct Case {
    SaverClaim claim;
    bool another_instance;
    std::vector<std::string> titles;
    bool runs;
  };
  // HeldElsewhere refuses even with no other instance and no titles. With the other two claims
  // only an existing window titled QuorvelSaver refuses, so Configure lets the start through.
  const Case cases[] = {
      {SaverClaim::HeldElsewhere, false, {}, false},
      {SaverClaim::HeldElsewhere, true, {"Preview"}, false},
      {SaverClaim::Claimed, false, {}, true},
      {SaverClaim::Claimed, true, {"QuorvelSaver"}, false},
      {SaverClaim::Unavailable, true, {"QuorvelSaver"}, false},
      {SaverClaim::Unavailable, true, {"Configure"}, true},
  };
  for (const Case& c : cases) {
    ProgramRun run("/s");
    run.host.claim = c.claim;
    run.host.another_instance = c.another_instance;
    run.host.existing_titles = c.titles;
    // Ends the runs that do start; a refused start returns before its third pump.
    run.host.At(3, Input::KeyDown);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.host.saver_created, c.runs) << static_cast<int>(c.claim);
    // Only a refused start leaves the counter untouched; one that ran has hidden and shown the
    // cursor.
    if (!c.runs) {
      EXPECT_EQ(run.host.cursor_counter, 0) << static_cast<int>(c.claim);
    }
  }
}

TEST(Program, OnlyTheFullScreenSaverClaims) {
  for (const char* line : {"/c", "/p 1234", "/a 99"}) {
    ProgramRun run(line);
    // Gives the preview line a parent with a client area.
    run.host.parent_rect = ClientRect{0, 0, 152, 112};
    run.program.Main();
    EXPECT_EQ(run.host.claims, 0) << line;
  }
}

// A preview or an options window has its own title, so the search for the full-screen title passes
// over it although another instance is reported.
TEST(Program, AnotherInstanceRunningOnlyAsAPreviewDoesNotStopTheSaver) {
  for (const char* other : {"Preview", "Configure"}) {
    ProgramRun run("/s");
    run.host.another_instance = true;
    run.host.existing_titles = {other};
    run.program.Main();
    EXPECT_TRUE(run.host.saver_shown) << other;
  }
}

// The parent's rectangle is read before the window exists. The style is read and written back with
// the 0x40000000 bit added before SetParent, and the size is set after it, so that the position 0,
// 0 counts from the parent's corner.
TEST(Program, PreviewEmbedsTheWindowInTheParentsClientArea) {
  ProgramRun run("/p 1234");
  run.host.parent_rect = ClientRect{0, 0, 152, 112};
  run.program.Main();
  EXPECT_EQ(run.settings.RunMode, ModePreview);
  EXPECT_EQ(run.CallsFrom("GetClientRect", 11),
            (Calls{"GetClientRect 1234", "CreateSaverWindow", "ShowSaverWindow", "Title Preview",
                   "GetWindowLongA 4242 -16",
                   "SetWindowLongA 4242 -16 " + std::to_string(0x16CF0000 | 0x40000000),
                   "SetParent 4242 1234", "SetWindowLongA 4242 -8 1234",
                   "SetWindowPos 4242 0 0 0 152 112 84", "ScalePixels"}));
  // A preview leaves the user's cursor alone.
  EXPECT_EQ(run.host.cursor_counter, 0);
}

// With no parent_rect set, the preview still goes through its set-up and ends up 0 by 0.
TEST(Program, APreviewParentThatNamesNoWindowGivesAZeroSizedWindow) {
  ProgramRun run("/p 99");
  run.program.Main();
  EXPECT_TRUE(run.Called("SetWindowPos 4242 0 0 0 0 0 84"));
}

TEST(Program, APreviewOrPasswordRequestWithoutAUsableHandleSetsUpNothing) {
  // Either no number follows, or it does not fit: 2147483648 is one more than a signed 32-bit
  // value holds. A password request with text, such as /a x, is different and is forwarded with
  // handle 0.
  for (const char* line : {"/p", "/p x", "/p 2147483648", "/a", "/a 99999999999"}) {
    ProgramRun run(line);
    EXPECT_EQ(run.Run(), 0) << line;
    EXPECT_FALSE(run.host.saver_created) << line;
    EXPECT_TRUE(run.host.password_changes.empty()) << line;
    EXPECT_EQ(run.host.pumps, 0) << line;
  }
}

TEST(Program, PasswordChangeForwardsTheHandleAndEndsWithoutAWindow) {
  // One character after the letter is dropped whatever it is, so /A1234 gives 234 and /A:0099
  // gives 99. Text that is no number gives 0, and a fraction is rounded, 12.7 to 13.
  const std::pair<const char*, Hwnd> cases[] = {
      {"/a 99", 99}, {"/A:0099", 99}, {"/A1234", 234}, {"/a x", 0}, {"/a 12.7", 13},
  };
  for (const auto& [line, handle] : cases) {
    ProgramRun run(line);
    EXPECT_EQ(run.Run(), 0) << line;
    EXPECT_EQ(run.settings.RunMode, ModeNone) << line;
    // Asserted rather than expected, because the next lines index the first entry.
    ASSERT_EQ(run.host.password_changes.size(), 1U) << line;
    EXPECT_EQ(run.host.password_changes[0].first, "SCRSAVE");
    EXPECT_EQ(run.host.password_changes[0].second, handle) << line;
    EXPECT_FALSE(run.host.saver_created) << line;
  }
}

TEST(Program, AMissingPasswordChangeServiceChangesNothing) {
  ProgramRun run("/a 99");
  // The program still ends with 0 when the service cannot be found, and opens no window in its
  // place.
  run.host.password_change_available = false;
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.host.password_changes.empty());
  EXPECT_FALSE(run.host.saver_created);
}

TEST(Program, ConfigureShowsTheOptionsAndKeepsTheSaverWindowHiddenAndIdle) {
  // Blanks around the switch and a handle after a colon both leave it a configure request.
  for (const char* line : {"  /c  ", "/c:1234"}) {
    ProgramRun run(line);
    run.program.Main();
    EXPECT_EQ(run.settings.RunMode, ModeConfigure) << line;
    // The dialog comes before the window is created, and the window is named without being shown
    // in between.
    EXPECT_EQ(run.CallsFrom("ShowOptionsDialog", 3),
              (Calls{"ShowOptionsDialog", "CreateSaverWindow", "Title Configure"}))
        << line;
    // A full-screen saver activates at its second pump and calls SetWindowPos first, so ten pumps
    // without that call show that no cycle began.
    for (int i = 0; i < 10; ++i) run.host.PumpEvents();
    EXPECT_FALSE(run.host.saver_shown) << line;
    EXPECT_FALSE(run.Called("SetWindowPos")) << line;
  }
}

TEST(Program, TheSystemFamilyComesFromThePlatformIdentifier) {
  struct Case {
    int32_t result;
    uint32_t platform;
    bool is_nt;
  };
  // Platform 2 means the NT family only if the version call succeeded: with result 0 the same
  // identifier is not believed.
  for (const Case& c : {Case{1, 2, true}, Case{1, 1, false}, Case{0, 2, false}}) {
    ProgramRun run("/s");
    run.host.version_result = c.result;
    run.host.platform_id = c.platform;
    run.program.Main();
    EXPECT_EQ(run.settings.IsNT, c.is_nt) << c.result << " " << c.platform;
  }
}

}  // namespace
}  // namespace quorvel
