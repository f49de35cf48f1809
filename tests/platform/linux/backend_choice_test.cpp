/*
 * Checks how ParseBackendName reads a name and how ChooseBackend settles on a window system from a
 * BackendSituation and a callback that asks the compositor. The callback sets a flag when it runs,
 * so the tables can tell a choice made without asking from one that needed the answer. A choice
 * carries either a system and an empty refusal, or no system and a refusal of one line.
 */
#include "platform/linux/backend_choice.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(BackendChoiceTest, NamesAreExact) {
  EXPECT_EQ(ParseBackendName("x11"), WindowSystem::X11);
  EXPECT_EQ(ParseBackendName("wayland"), WindowSystem::Wayland);
  // Nothing is folded or trimmed: another case, a trailing space and a mere beginning of a name
  // are each rejected.
  for (const char* bad : {"", "X11", "Wayland", "wayland ", "x"}) {
    EXPECT_FALSE(ParseBackendName(bad).has_value()) << bad;
  }
}

TEST(BackendChoiceTest, ChoosesByTheSessionTheForcedNameAndXscreensaver) {
  struct Case {
    const char* what;
    // The values stand in this order: the forced system, whether xscreensaver gave the window,
    // whether the session is a Wayland one, and which systems are built in, X11 first. Empty
    // braces for the last leave both available.
    BackendSituation situation;
    // What the callback returns; it has an effect only in the cases where asks is true.
    bool answers;
    WindowSystem expected;
    // Whether the compositor must be asked at all. That is so only with both systems built in, a
    // Wayland session, no forced name and no xscreensaver window; in the other cases the situation
    // alone decides.
    bool asks;
  };
  const Case cases[] = {
      {"a Wayland session", {std::nullopt, false, true, {}}, true, WindowSystem::Wayland, true},
      {"a compositor that does not answer",
       {std::nullopt, false, true, {}},
       false,
       WindowSystem::X11,
       true},
      {"no Wayland session", {std::nullopt, false, false, {}}, true, WindowSystem::X11, false},
      {"forced X11 in a Wayland session",
       {WindowSystem::X11, false, true, {}},
       true,
       WindowSystem::X11,
       false},
      {"forced Wayland",
       {WindowSystem::Wayland, false, false, {}},
       false,
       WindowSystem::Wayland,
       false},
      {"xscreensaver's window", {std::nullopt, true, true, {}}, true, WindowSystem::X11, false},
      {"xscreensaver wins over forced",
       {WindowSystem::Wayland, true, true, {}},
       true,
       WindowSystem::X11,
       false},
      // Built with one window system, the program runs on it whatever the session offers.
      {"X11 only, a Wayland session",
       {std::nullopt, false, true, {true, false}},
       true,
       WindowSystem::X11,
       false},
      {"Wayland only, no Wayland session",
       {std::nullopt, false, false, {false, true}},
       false,
       WindowSystem::Wayland,
       false},
      {"Wayland only, forced Wayland",
       {WindowSystem::Wayland, false, true, {false, true}},
       true,
       WindowSystem::Wayland,
       false},
  };
  for (const Case& c : cases) {
    bool asked = false;
    // The lambda notes the call before it answers, so an unneeded question fails the test even
    // when the chosen system is right.
    const BackendChoice chosen = ChooseBackend(c.situation, [&] {
      asked = true;
      return c.answers;
    });
    EXPECT_EQ(chosen.system, c.expected) << c.what;
    EXPECT_EQ(chosen.refusal, "") << c.what;
    EXPECT_EQ(asked, c.asks) << c.what;
  }
}

// A run that needs the window system the program was built without ends with one line that says
// so, and never asks the compositor.
TEST(BackendChoiceTest, RefusesARunThatNeedsAWindowSystemNotBuilt) {
  struct Case {
    BackendSituation situation;
    const char* refusal;
  };
  // The last case forces Wayland, which is built in, yet is refused: xscreensaver's window
  // outranks the forced name here too, and it needs X11.
  const Case cases[] = {
      {{WindowSystem::Wayland, false, true, {true, false}},
       "the Wayland backend was not built into this program"},
      {{WindowSystem::X11, false, false, {false, true}},
       "the X11 backend was not built into this program"},
      {{std::nullopt, true, false, {false, true}},
       "xscreensaver's -root and -window-id need the X11 backend, which was not built into this "
       "program"},
      {{WindowSystem::Wayland, true, true, {false, true}},
       "xscreensaver's -root and -window-id need the X11 backend, which was not built into this "
       "program"},
  };
  for (const Case& c : cases) {
    bool asked = false;
    const BackendChoice chosen = ChooseBackend(c.situation, [&] {
      asked = true;
      // A positive answer must not rescue the run, as the callback may not be reached.
      return true;
    });
    EXPECT_FALSE(chosen.system.has_value()) << c.refusal;
    EXPECT_EQ(chosen.refusal, c.refusal);
    EXPECT_FALSE(asked) << c.refusal;
  }
}

}  // namespace
}  // namespace quorvel
