/*
 * Tests ParseRunOptions, which reads the arguments, without the program's name, from left to right
 * into a RunOptions. The result holds the action to take, the settings overridden for this run,
 * the arguments to pass on, and the backend, window, geometry and idle time asked for; on a bad
 * argument it holds the Error action and one line of text. Most tests are tables of argument lists
 * with the expected fields. The rest check ParseGeometry on its own and the help, version and
 * settings texts.
 */
#include "platform/linux/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using Args = std::vector<std::string>;

TEST(RunOptions, OptionsSetTheirKeyForTheRunInEitherSpellingAndLeaveTheRestUntouched) {
  struct Case {
    Args args;
    // Settings keys with their values as text. A key appears once, so an option given again
    // replaces the earlier value.
    SettingOverrides overrides;
    // What the parser did not use itself, in the order given. xscreensaver's options come out with
    // one dash, and with a value after '=' split off as an argument of its own.
    Args rest;
  };
  // The algorithm names stand for numbers: random 0, depth-first 1, prim 2, kruskal 3, in upper or
  // lower case. Switches become "True" or "False", and the "no-" form gives "False". For example,
  // "-algorithm=prim" yields Algorithm "2".
  const Case cases[] = {
      {{}, {}, {}},
      {{"/s"}, {}, {"/s"}},
      {{"-gen-speed", "3"}, {{"GenSpeed", "3"}}, {}},
      {{"--solve-speed", "7"}, {{"SolveSpeed", "7"}}, {}},
      {{"--gen-speed=4.5"}, {{"GenSpeed", "4.5"}}, {}},
      {{"-gen-speed=4.5"}, {{"GenSpeed", "4.5"}}, {}},
      {{"-algorithm=prim", "-max-cell-size=12"}, {{"Algorithm", "2"}, {"MaxCellSize", "12"}}, {}},
      {{"-algorithm", "Kruskal"}, {{"Algorithm", "3"}}, {}},
      {{"--algorithm=depth-first"}, {{"Algorithm", "1"}}, {}},
      {{"-algorithm", "random"}, {{"Algorithm", "0"}}, {}},
      {{"-algorithm", "prim"}, {{"Algorithm", "2"}}, {}},
      {{"-no-show-solve", "--show-backtracks"},
       {{"ShowSolve", "False"}, {"ShowBackTracks", "True"}},
       {}},
      {{"-show-solve", "-no-show-backtracks"},
       {{"ShowSolve", "True"}, {"ShowBackTracks", "False"}},
       {}},
      // The last one given wins, as a hack's options do.
      {{"-show-solve", "-no-show-solve"}, {{"ShowSolve", "False"}}, {}},
      {{"-min-cell-size", "10", "-max-cell-size", "10"},
       {{"MinCellSize", "10"}, {"MaxCellSize", "10"}},
       {}},
      // xscreensaver's and the host's arguments pass through in their order.
      {{"-root", "-gen-speed", "5", "-window-id", "0x2a", "-fps"},
       {{"GenSpeed", "5"}},
       {"-root", "-window-id", "0x2a", "-fps"}},
      {{"/p", "1234", "-solve-speed", "9"}, {{"SolveSpeed", "9"}}, {"/p", "1234"}},
      // The arguments of xscreensaver's hacks pass on in one spelling, with their values.
      {{"--root", "--window-id=0x2a", "--visual", "TrueColor", "-install", "-noinstall", "-mono",
        "--no-fps"},
       {},
       {"-root", "-window-id", "0x2a", "-visual", "TrueColor", "-install", "-noinstall", "-mono",
        "-no-fps"}},
      {{"-window-id", "-1"}, {}, {"-window-id", "-1"}},
      // Every option takes its value after '=' with one dash as with two.
      {{"-window-id=123", "-visual=TrueColor"}, {}, {"-window-id", "123", "-visual", "TrueColor"}},
      // The handle after /p (or /a) is the host's text, a negative number too: as on Windows, the
      // preview's handle is its trailing digits.
      {{"/p", "-1"}, {}, {"/p", "-1"}},
      {{"/P", "-1", "-gen-speed", "3"}, {{"GenSpeed", "3"}}, {"/P", "-1"}},
      {{"/a", "-5"}, {}, {"/a", "-5"}},
      {{"-window-id"}, {}, {"-window-id"}},
      // Host switches and their words, whatever they are, are the host's.
      {{"/x", "foo", "12"}, {}, {"/x", "foo", "12"}},
  };
  for (const Case& c : cases) {
    const RunOptions run = ParseRunOptions(c.args);
    // The cases have no names, so the printed argument list tells which one failed.
    const std::string name = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.action, RunAction::Run) << name << " " << run.error;
    // The whole set is compared, so an override that was not asked for fails the case as well.
    EXPECT_EQ(run.overrides, c.overrides) << name;
    EXPECT_EQ(run.rest, c.rest) << name;
    EXPECT_FALSE(run.window) << name;
  }
}

TEST(RunOptions, NumbersOutsideTheSaversRangesAreClampedAsStoredOnesAre) {
  struct Case {
    Args args;
    const char* key;
    const char* text;
  };
  // The speeds run from 1 to 10 and the cell sizes from 2 to 50. A value below the range becomes
  // its lower end and one above it the upper end, so "-4" gives "1" and "99999" gives "50". "-4"
  // is read as the option's value despite its dash, and blanks around a number are dropped, so "
  // 12 " gives "12".
  const Case cases[] = {
      {{"-gen-speed", "0"}, "GenSpeed", "1"},
      {{"-gen-speed", "99"}, "GenSpeed", "10"},
      {{"-solve-speed", "-4"}, "SolveSpeed", "1"},
      {{"-solve-speed", "1e30"}, "SolveSpeed", "10"},
      {{"-min-cell-size", "1"}, "MinCellSize", "2"},
      {{"-max-cell-size", "99999"}, "MaxCellSize", "50"},
      {{"-max-cell-size", " 12 "}, "MaxCellSize", "12"},
      // Beyond the range of a double the number is an infinity, clamped all the same.
      {{"-gen-speed", "1e999"}, "GenSpeed", "10"},
      {{"--solve-speed=-1e999"}, "SolveSpeed", "1"},
      {{"-min-cell-size", "1e400"}, "MinCellSize", "50"},
  };
  for (const Case& c : cases) {
    const RunOptions run = ParseRunOptions(c.args);
    // Stops here on an error, because the lookup below needs the key to be present.
    ASSERT_EQ(run.action, RunAction::Run) << c.args[1] << " " << run.error;
    EXPECT_EQ(run.overrides.at(c.key), c.text) << c.args[0] << " " << c.args[1];
  }
}

TEST(RunOptions, ABadValueIsOneLineNamingTheOptionAndItsRange) {
  struct Case {
    Args args;
    // The full text. It names the option as it was typed, with one dash or two, and leaves out the
    // 'not "..."' part when no value was given.
    std::string error;
  };
  const Case cases[] = {
      {{"-gen-speed", "fast"},
       "-gen-speed takes a number from 1 (shortest delay per step) to 10 (longest), not \"fast\""},
      {{"--solve-speed"},
       "--solve-speed takes a number from 1 (shortest delay per step) to 10 (longest)"},
      {{"--gen-speed=nan"},
       "--gen-speed takes a number from 1 (shortest delay per step) to 10 (longest), not \"nan\""},
      {{"-min-cell-size", "ten"},
       "-min-cell-size takes a number of pixels from 2 to 50, not \"ten\""},
      {{"-algorithm", "bfs"}, "-algorithm takes random, depth-first, prim or kruskal, not \"bfs\""},
      {{"-algorithm"}, "-algorithm takes random, depth-first, prim or kruskal"},
      {{"--window", "--geometry", "big"},
       "--geometry takes WxH or WxH+X+Y, each side from 1 to 32767, not \"big\""},
      {{"--window", "-geometry"}, "-geometry needs a value: WxH or WxH+X+Y"},
      {{"--geometry", "300x200"}, "--geometry goes with --window only"},
      {{"-root", "-geometry", "640x480"}, "-geometry goes with --window only"},
      {{"-visual"}, "-visual needs a value"},
      // A typo, an option of another program, or a hack's argument this one does not take.
      {{"--windwo"}, "unrecognised option \"--windwo\"; \"quorvel --help\" lists the options"},
      {{"-delay", "10000"}, "unrecognised option \"-delay\"; \"quorvel --help\" lists the options"},
      {{"-root", "-foo"}, "unrecognised option \"-foo\"; \"quorvel --help\" lists the options"},
      {{"/s", "-s"}, "unrecognised option \"-s\"; \"quorvel --help\" lists the options"},
      {{"-"}, "unrecognised option \"-\"; \"quorvel --help\" lists the options"},
      {{"--"}, "unrecognised option \"--\"; \"quorvel --help\" lists the options"},
      {{"--=3"}, "unrecognised option \"--=3\"; \"quorvel --help\" lists the options"},
      {{"--gen-speed", "3", "-x\n"},
       "unrecognised option \"-x?\"; \"quorvel --help\" lists the options"},
      {{"--backend=X11"}, "--backend takes x11 or wayland, not \"X11\""},
      {{"--idle"}, "--idle takes a whole number of seconds from 1 to 32767"},
      {{"--idle", "0"}, "--idle takes a whole number of seconds from 1 to 32767, not \"0\""},
      {{"--idle=32768"}, "--idle takes a whole number of seconds from 1 to 32767, not \"32768\""},
      {{"-idle", "1.5"}, "-idle takes a whole number of seconds from 1 to 32767, not \"1.5\""},
      {{"--idle", "300", "/s"},
       "--idle goes with --backend only: the saver it starts reads the settings file"},
      {{"--gen-speed", "3", "--idle", "300"},
       "--idle goes with --backend only: the saver it starts reads the settings file"},
      {{"-backend"}, "-backend takes x11 or wayland"},
      // Found by fuzzing: a value with a line break or another control character echoed as it
      // stood made the error two lines.
      {{"--max-cell-size", "97\n"},
       "--max-cell-size takes a number of pixels from 2 to 50, not \"97?\""},
      {{"-algorithm", "prim\r\x1b"},
       "-algorithm takes random, depth-first, prim or kruskal, not \"prim??\""},
      {{"-gen-speed=fast"},
       "-gen-speed takes a number from 1 (shortest delay per step) to 10 (longest), not \"fast\""},
      {{"-backend=X11"}, "-backend takes x11 or wayland, not \"X11\""},
      // A negative number is the host's only right after /p or /a.
      {{"/s", "-1"}, "unrecognised option \"-1\"; \"quorvel --help\" lists the options"},
      {{"-1"}, "unrecognised option \"-1\"; \"quorvel --help\" lists the options"},
      // A huge argument is repeated only in part.
      {{"--" + std::string(10240, 'x')},
       "unrecognised option \"--" + std::string(78, 'x') +
           "...\"; \"quorvel --help\" lists the options"},
      {{"-algorithm", std::string(10240, 'y')},
       "-algorithm takes random, depth-first, prim or "
       "kruskal, not \"" +
           std::string(80, 'y') + "...\""},
      {{"--window", "--geometry=" + std::string(500, '9')},
       "--geometry takes WxH or WxH+X+Y, each side from 1 to 32767, not \"" + std::string(80, '9') +
           "...\""},
      {{"-idle", std::string(500, '7')},
       "-idle takes a whole number of seconds from 1 to 32767, not \"" + std::string(80, '7') +
           "...\""},
  };
  for (const Case& c : cases) {
    const RunOptions run = ParseRunOptions(c.args);
    EXPECT_EQ(run.action, RunAction::Error) << c.error;
    EXPECT_EQ(run.error, c.error);
    // Says outright what the table implies, that an error stays on one line whatever the argument
    // held.
    EXPECT_EQ(run.error.find('\n'), std::string::npos);
  }
}

// Parsing stops at the first help or version option, so the bad "-gen-speed x" after "-help" goes
// unnoticed. A host switch before it, such as "/s", does not get in the way.
TEST(RunOptions, HelpAndVersionWinOverEverythingAfterThem) {
  EXPECT_EQ(ParseRunOptions({"--help"}).action, RunAction::Help);
  EXPECT_EQ(ParseRunOptions({"-h"}).action, RunAction::Help);
  EXPECT_EQ(ParseRunOptions({"-help", "-gen-speed", "x"}).action, RunAction::Help);
  EXPECT_EQ(ParseRunOptions({"--version"}).action, RunAction::Version);
  EXPECT_EQ(ParseRunOptions({"/s", "-version"}).action, RunAction::Version);
  // An error before them is reported first.
  EXPECT_EQ(ParseRunOptions({"-gen-speed", "x", "--help"}).action, RunAction::Error);
  // The text ends its own line, so a caller can print it as it is.
  EXPECT_EQ(VersionText(), "quorvel 1.3.0\n");
}

// The request wins even when "/s" follows, which on its own would run the saver.
TEST(RunOptions, StopIsARequestOfItsOwnThatRunsNoSaver) {
  EXPECT_EQ(ParseRunOptions({"--stop"}).action, RunAction::Stop);
  EXPECT_EQ(ParseRunOptions({"-stop", "/s"}).action, RunAction::Stop);
  EXPECT_NE(UsageText().find("--stop"), std::string::npos);
}

// Both ends of the range are allowed, and the error table holds their neighbours 0 and 32768. The
// backend is the one option that may accompany an idle time; a setting or a host switch beside it
// is an error.
TEST(RunOptions, IdleTakesItsSecondsAndTheBackend) {
  const RunOptions shortest = ParseRunOptions({"--idle", "1"});
  EXPECT_EQ(shortest.action, RunAction::Idle);
  EXPECT_EQ(shortest.idle_seconds, 1);
  const RunOptions longest = ParseRunOptions({"--backend=wayland", "--idle=32767"});
  EXPECT_EQ(longest.action, RunAction::Idle);
  EXPECT_EQ(longest.idle_seconds, 32767);
  EXPECT_EQ(longest.backend, WindowSystem::Wayland);
  EXPECT_NE(UsageText().find("--idle SECONDS"), std::string::npos);
}

// Unlike help and version, this option does not end the parsing: "-no-show-solve" after it still
// counts, and a bad value after it is still reported.
TEST(RunOptions, PrintSettingsTakesEveryOptionGivenAroundIt) {
  const RunOptions run = ParseRunOptions({"-gen-speed", "3", "--print-settings", "-no-show-solve"});
  EXPECT_EQ(run.action, RunAction::PrintSettings);
  EXPECT_EQ(run.overrides, (SettingOverrides{{"GenSpeed", "3"}, {"ShowSolve", "False"}}));
  EXPECT_EQ(ParseRunOptions({"--print-settings", "-algorithm", "bfs"}).action, RunAction::Error);
  // ShowBackTracks and IgnoreMouse are not set here, so the text below also shows their defaults,
  // both False.
  SaverSettings s;
  s.GenSpeed = 3.5F;
  s.SolveSpeed = 10.0F;
  s.Algorithm = 3;
  s.ShowSolve = true;
  s.MaxCellSize = 40;
  s.MinCellSize = 2;
  // One "Key=value" line for each setting, in a fixed order and with a final line break. Numbers
  // have no needless decimals, so 10.0 prints as "10" while 3.5 keeps its fraction, and the
  // algorithm appears as its number.
  EXPECT_EQ(SettingsText(s),
            "GenSpeed=3.5\nSolveSpeed=10\nAlgorithm=3\nShowSolve=True\nShowBackTracks=False\n"
            "IgnoreMouse=False\nMaxCellSize=40\nMinCellSize=2\n");
}

// A new mode or option needs its word in this list as well as in the help text, or nothing here
// notices that the help leaves it out.
TEST(RunOptions, TheHelpTextNamesEveryModeAndOption) {
  const std::string usage = UsageText();
  for (const char* word : {"/s",
                           "/c",
                           "/p ID",
                           "-root",
                           "-window-id",
                           "-install",
                           "-noinstall",
                           "-visual",
                           "-mono",
                           "-fps",
                           "-no-fps",
                           "--window",
                           "--geometry",
                           "--backend=x11|wayland",
                           "--help",
                           "--version",
                           "-gen-speed",
                           "-solve-speed",
                           "-algorithm",
                           "depth-first",
                           "kruskal",
                           "-show-solve",
                           "-no-show-solve",
                           "-show-backtracks",
                           "-no-show-backtracks",
                           "-min-cell-size",
                           "-max-cell-size",
                           "10 is the slowest",
                           "Quorvel.ini"}) {
    // The words are looked up as plain pieces of the text, so the layout of the help may change
    // freely but the spelling of these words may not.
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

TEST(RunOptions, TheBackendIsChosenInEitherSpellingAndNotPassedOn) {
  // Without the option the field stays empty, which differs from naming either system.
  EXPECT_FALSE(ParseRunOptions({"/s"}).backend.has_value());
  const RunOptions wayland = ParseRunOptions({"--backend=wayland", "/s"});
  EXPECT_EQ(wayland.backend, WindowSystem::Wayland);
  // The option and its value are used up by the parser, in the joined and the two-word form alike;
  // only the host's switch remains.
  EXPECT_EQ(wayland.rest, Args{"/s"});
  const RunOptions x11 = ParseRunOptions({"/c", "-backend", "x11"});
  EXPECT_EQ(x11.backend, WindowSystem::X11);
  EXPECT_EQ(x11.rest, Args{"/c"});
}

TEST(RunOptions, TheWindowedModeTakesAGeometry) {
  struct Case {
    Args args;
    // Empty when "--window" comes without a geometry, which is valid. Within a geometry the
    // position may be missing too, but x and y come together or not at all.
    std::optional<WindowGeometry> geometry;
  };
  // The 'x' between the sides may be a capital, and each sign belongs to the number after it:
  // "300X200-5+0" gives width 300, height 200, x -5 and y 0. The geometry may come before or after
  // "--window".
  const Case cases[] = {
      {{"--window"}, std::nullopt},
      {{"-window", "-geometry", "640x480"}, WindowGeometry{640, 480, std::nullopt, std::nullopt}},
      {{"--geometry=800x600+10+20", "--window"}, WindowGeometry{800, 600, 10, 20}},
      {{"--window", "--geometry", "300X200-5+0"}, WindowGeometry{300, 200, -5, 0}},
  };
  for (const Case& c : cases) {
    const RunOptions run = ParseRunOptions(c.args);
    ASSERT_EQ(run.action, RunAction::Run) << run.error;
    EXPECT_TRUE(run.window);
    // Both must agree on whether there is a geometry before the fields are read, since reading an
    // empty optional is undefined.
    ASSERT_EQ(run.geometry.has_value(), c.geometry.has_value());
    if (!c.geometry) continue;
    EXPECT_EQ(run.geometry->width, c.geometry->width);
    EXPECT_EQ(run.geometry->height, c.geometry->height);
    EXPECT_EQ(run.geometry->x, c.geometry->x);
    EXPECT_EQ(run.geometry->y, c.geometry->y);
  }
  // Sides outside 1 to 32767 are refused and not clamped, as "0x480" and "40000x10" show. So are a
  // missing side, a position with just one number, as in "640x480+1", and anything left over after
  // the second, as in "640x480+1+2+3".
  for (const char* bad : {"", "x", "640", "0x480", "640x", "640x480+", "640x480+1", "640x480+a+b",
                          "640x480+1+2+3", "40000x10"}) {
    EXPECT_FALSE(ParseGeometry(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace quorvel
