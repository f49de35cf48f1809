/*
 * Checks how an argument list and an optional window variable become a host command line plus a
 * foreign window id. Table rows go through ParseLaunchArgs and all three results are compared,
 * since a bad id shows as window_missing with no foreign window. ParseWindowId is then tested
 * alone for the number format those rows rely on.
 */
#include "platform/linux/launch_args.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using Args = std::vector<std::string>;

struct LaunchCase {
  const char* name;
  Args args;
  // Unset is std::nullopt and set but empty is ""; with -root both give window 0.
  std::optional<std::string> env_window;
  std::string command_line;
  // Zero is a result of its own, distinct from std::nullopt: -root without an id gives 0, while a
  // host switch or a bad id gives no value.
  std::optional<unsigned long> foreign_window;
  bool window_missing = false;
};

TEST(LaunchArgs, ChoosesBetweenHostSwitchesAndXscreensaverOptions) {
  const LaunchCase cases[] = {
      {"no arguments", {}, std::nullopt, "", std::nullopt},
      {"a host switch", {"/s"}, std::nullopt, "/s", std::nullopt},
      {"switch and handle", {"/p", "1234"}, std::nullopt, "/p 1234", std::nullopt},
      {"-root", {"-root"}, std::nullopt, "/s", 0UL},
      {"--root", {"--root"}, std::nullopt, "/s", 0UL},
      {"-root with the window", {"-root"}, "0x1a00007", "/s", 0x1a00007UL},
      {"the window alone", {}, "4194312", "/s", 4194312UL},
      {"-window-id in hex", {"-window-id", "0x400008"}, std::nullopt, "/s", 0x400008UL},
      {"--window-id beats the variable", {"--window-id", "77"}, "88", "/s", 77UL},
      {"unknown hack options", {"-geometry", "640x480", "-fps", "-root"}, std::nullopt, "/s", 0UL},
      {"a host switch wins over the variable", {"/c"}, "88", "/c", std::nullopt},
      {"an empty variable is none", {"-root"}, "", "/s", 0UL},
      {"the last -window-id decides", {"-window-id", "5", "--window-id", "0x6"}, {}, "/s", 6UL},
      // An id that names no window at all makes a run that ends at once, never the full-screen
      // saver and never the root window.
      {"a bad variable", {"-root"}, "window", "/s", std::nullopt, true},
      {"a bad variable alone", {}, "0x20000000", "/s", std::nullopt, true},
      {"a bad -window-id", {"-window-id", "12ab"}, std::nullopt, "/s", std::nullopt, true},
      {"a bad -window-id beats a good variable", {"-window-id", "-1"}, "77", "/s", {}, true},
      {"-window-id without a value", {"-window-id"}, std::nullopt, "/s", std::nullopt, true},
  };
  for (const LaunchCase& c : cases) {
    const LaunchArgs launch = ParseLaunchArgs(c.args, c.env_window);
    EXPECT_EQ(launch.command_line, c.command_line) << c.name;
    EXPECT_EQ(launch.foreign_window, c.foreign_window) << c.name;
    EXPECT_EQ(launch.window_missing, c.window_missing) << c.name;
  }
}

// The upper bound is 0x1fffffff, as X ids keep their top three bits clear, so 0x20000000 is the
// first value refused.
TEST(LaunchArgs, WindowIdsAreDecimalOrHexAndFitAnXId) {
  EXPECT_EQ(ParseWindowId("4194312"), 4194312UL);
  EXPECT_EQ(ParseWindowId("0x400008"), 0x400008UL);
  EXPECT_EQ(ParseWindowId("0X1fffffff"), 0x1FFFFFFFUL);
  // Nothing is trimmed: a blank on either side, a prefix without digits and a zero in either base
  // give no id.
  for (const char* bad : {"", "0", "0x0", "-5", " 12", "12 ", "0x", "0x20000000", "99999999999"}) {
    EXPECT_EQ(ParseWindowId(bad), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace quorvel
