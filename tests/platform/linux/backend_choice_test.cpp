/*
 * Checks how a backend name is parsed and how the choice between X11 and Wayland is made. The
 * choice is driven by a table, and a callback stands in for asking the compositor, so the test
 * also sees whether it was asked.
 */
#include "platform/linux/backend_choice.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(BackendChoiceTest, NamesAreExact) {
  EXPECT_EQ(ParseBackendName("x11"), WindowSystem::X11);
  EXPECT_EQ(ParseBackendName("wayland"), WindowSystem::Wayland);
  for (const char* bad : {"", "X11", "Wayland", "wayland ", "x"}) {
    EXPECT_FALSE(ParseBackendName(bad).has_value()) << bad;
  }
}

TEST(BackendChoiceTest, ChoosesByTheSessionTheForcedNameAndXscreensaver) {
  struct Case {
    const char* what;
    // In order: the forced name if any, whether xscreensaver supplies the window, and whether
    // there is a Wayland session.
    BackendSituation situation;
    bool answers;
    WindowSystem expected;
    // Whether the callback may run at all; forced Wayland stands although its callback would
    // answer no.
    bool asks;
  };
  const Case cases[] = {
      {"a Wayland session", {std::nullopt, false, true}, true, WindowSystem::Wayland, true},
      {"a compositor that does not answer", {std::nullopt, false, true}, false, WindowSystem::X11, true},
      {"no Wayland session", {std::nullopt, false, false}, true, WindowSystem::X11, false},
      {"forced X11 in a Wayland session", {WindowSystem::X11, false, true}, true, WindowSystem::X11, false},
      {"forced Wayland", {WindowSystem::Wayland, false, false}, false, WindowSystem::Wayland, false},
      {"xscreensaver's window", {std::nullopt, true, true}, true, WindowSystem::X11, false},
      {"xscreensaver wins over forced", {WindowSystem::Wayland, true, true}, true, WindowSystem::X11, false},
  };
  for (const Case& c : cases) {
    bool asked = false;
    const WindowSystem chosen = ChooseBackend(c.situation, [&] {
      asked = true;
      return c.answers;
    });
    EXPECT_EQ(chosen, c.expected) << c.what;
    EXPECT_EQ(asked, c.asks) << c.what;
  }
}

}  // namespace
}  // namespace quorvel
