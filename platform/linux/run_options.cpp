#include "platform/linux/run_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "quorvel_version.h"
#include "settings/conversions.h"
#include "settings/keys.h"
#include "settings/printable_text.h"
#include "settings/ranges.h"

namespace quorvel {
namespace {

constexpr int kLargestWindowSide = 32767;  // an X window's width and height are 16-bit
constexpr int kShortestIdle = 1;
constexpr int kLongestIdle = 32767;  // the X server keeps its screen-saver timeout in 16 bits
constexpr const char* kShowTrue = "True";
constexpr const char* kShowFalse = "False";

// A number option: the key it sets and the range the saver keeps it in.
struct NumberOption {
  std::string_view name;
  std::string_view key;
  double lowest;
  double highest;
  const char* meaning;  // for the error line
};

// The bounds appear twice, as constants that clamp the value and as words in the error text, so a
// changed range needs both edited, and kUsage too.
constexpr NumberOption kNumberOptions[] = {
    {"gen-speed", kKeyGenSpeed, kSaverLowestSpeed, kSaverHighestSpeed,
     "a number from 1 (shortest delay per step) to 10 (longest)"},
    {"solve-speed", kKeySolveSpeed, kSaverLowestSpeed, kSaverHighestSpeed,
     "a number from 1 (shortest delay per step) to 10 (longest)"},
    {"min-cell-size", kKeyMinCellSize, kSaverSmallestCell, kSaverLargestCell,
     "a number of pixels from 2 to 50"},
    {"max-cell-size", kKeyMaxCellSize, kSaverSmallestCell, kSaverLargestCell,
     "a number of pixels from 2 to 50"},
};

// A switch option: the key it sets and the text it stores.
struct SwitchOption {
  std::string_view name;
  std::string_view key;
  const char* text;
};

// Each pair shares one key, so the two spellings overwrite each other's text instead of leaving
// two entries.
constexpr SwitchOption kSwitchOptions[] = {
    {"show-solve", kKeyShowSolve, kShowTrue},
    {"no-show-solve", kKeyShowSolve, kShowFalse},
    {"show-backtracks", kKeyShowBackTracks, kShowTrue},
    {"no-show-backtracks", kKeyShowBackTracks, kShowFalse},
};

// The arguments xscreensaver and its settings program give a hack, and those every stock hack
// takes. -root and -window-id ID are passed on to choose the window; the others ask for what this
// program does anyway (-install, -noinstall, -visual V: a colormap or visual of its own; -mono: a
// monochrome picture; -fps, -no-fps: a frame-rate display) and change nothing.
struct HackArgument {
  std::string_view name;
  // Must be true for an argument with a value: otherwise the value would stay behind and be read
  // as an argument of its own, and one starting with '-' could end the run with an error.
  bool takes_value;
};

constexpr HackArgument kHackArguments[] = {
    {"root", false},  {"window-id", true}, {"install", false}, {"noinstall", false},
    {"visual", true}, {"mono", false},     {"fps", false},     {"no-fps", false},
};

// The algorithms by name, in the order of their stored numbers.
constexpr std::string_view kAlgorithmNames[] = {"random", "depth-first", "prim", "kruskal"};
// Lists the names of kAlgorithmNames for the error line; nothing ties the two together, so a new
// name goes into both.
constexpr const char* kAlgorithmChoice = "random, depth-first, prim or kruskal";

constexpr const char* kUsage =
    R"(Usage: quorvel [OPTION]... [SWITCH]
Builds a maze on screen, marks a start and an end corner, solves it, and starts over.

Modes:
  /s, or nothing         run the full-screen saver (so does any other text not
                         starting with '-', such as /x)
  /c                     open the options dialog, which stores the settings
  /p ID                  run as a small preview inside the X window ID (on Wayland,
                         where no such window exists, it ends at once)
  -root, -window-id ID   run as an xscreensaver hack, in the window xscreensaver gives
                         (-root: XSCREENSAVER_WINDOW, else the root window), with the
                         settings of this command line over the defaults; an ID that
                         names no window ends the run at once
  -install, -noinstall, -visual V, -mono, -fps, -no-fps
                         arguments xscreensaver's hacks take; accepted, and change
                         nothing (the saver draws in true colour, shows no frame rate)
  --window [--geometry WxH+X+Y]
                         run in an ordinary window, to try it out; Escape, q or the
                         window's close box end it, other keys and the mouse do not
  --backend=x11|wayland  use this window system; by default a Wayland session's
                         compositor when one answers, else X11 (xscreensaver's runs
                         always use X11)
  --print-settings       print the settings this run would have (its options laid
                         over the settings file, or over the defaults under
                         xscreensaver; a preview's cell sizes and mouse) and exit
  --stop                 end this user's running full-screen saver, if one runs, and
                         exit (for an idle manager's resume command)
  --idle SECONDS         stay running and start the full-screen saver each time the
                         user has been idle SECONDS (1 to 32767), until the session
                         ends; never while a program inhibits the screen saver (the
                         display's own inhibitors, and org.freedesktop.ScreenSaver's
                         Inhibit, which it serves where the desktop does not). On X11
                         the server counts the time (its screen-saver timeout, set back
                         on exit); where xscreensaver runs it leaves the screen to it.
                         On Wayland the compositor counts it (ext-idle-notify-v1 or
                         org_kde_kwin_idle). One watcher a display: a second ends at once.
  -h, --help             print this text and exit
  --version              print the version and exit

Settings for this run only (never stored; what is not given comes from the settings file,
or under xscreensaver from the defaults: speeds 2, random, solve and dead ends shown, cells
of 2 to 39 pixels):
  -gen-speed N           delay of each generation step, 1 to 10: a higher value is a
                         longer delay, so 10 is the slowest
  -solve-speed N         delay of each solve step, 1 to 10, 10 the slowest
  -algorithm NAME        random, depth-first, prim or kruskal
  -show-solve, -no-show-solve
                         solve each maze after building it, or not
  -show-backtracks, -no-show-backtracks
                         draw the dead ends the solve backs out of, or not
  -min-cell-size N       smallest cell side in pixels, 2 to 50
  -max-cell-size N       the bound cell sides stay below, 2 to 50: each maze's side is
                         drawn from the smallest to N - 1 (the smallest when N is not
                         larger)
Options take one dash or two, their value after a blank or '=' (-gen-speed 3, -gen-speed=3,
--gen-speed 3, --gen-speed=3). A number outside
its range is taken as the nearest end of the range, as a stored one is. Any other argument
starting with '-' is an error.

Settings file: $XDG_CONFIG_HOME/Quorvel/Quorvel.ini (~/.config/Quorvel/Quorvel.ini when
XDG_CONFIG_HOME is not set), section [Settings]; "quorvel /c" edits it.

Exit status: 0 when the saver or the dialog ends normally, 1 without an X display (or, with
--backend=wayland, without a Wayland compositor) or for a run that needs a window system
this program was built without, 2 for an unrecognised option or a bad option value. SIGTERM
and SIGINT end the saver cleanly, and then the process by that signal.
--idle ends with 0 when xscreensaver runs or another watcher has the display, with 1 when
the display, the compositor (or its idle protocols) or the session bus is missing or goes,
and by the signal (SIGTERM, SIGINT, SIGHUP) that ends it, with the saver it started.
)";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes an unsigned char because tolower is undefined for the negative values a plain
  // char can hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The name of an option written with one or two dashes, and the value after '=' in either form.
// Nothing for an argument that is no option (a host switch, a window id).
struct Spelled {
  std::string name;
  // Absent and empty differ: "--algorithm=" carries an empty value, which is then refused, while
  // "--algorithm" takes its value from the next argument.
  std::optional<std::string> inline_value;
};

std::optional<Spelled> SpelledOption(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '-') return std::nullopt;
  const std::size_t dashes = arg[1] == '-' ? 2 : 1;
  Spelled s;
  s.name = arg.substr(dashes);
  const std::size_t equals = s.name.find('=');
  if (equals != std::string::npos) {
    s.inline_value = s.name.substr(equals + 1);
    s.name.resize(equals);
  }
  if (s.name.empty()) return std::nullopt;
  return s;
}

// The host's switches whose handle follows them, as Windows reads it from the whole command line:
// the preview's (its trailing digits) and the password change's.
bool TakesHandle(const std::string& arg) {
  return arg.size() == 2 && arg[0] == '/' &&
         (arg[1] == 'p' || arg[1] == 'P' || arg[1] == 'a' || arg[1] == 'A');
}

// A negative number where the host puts a window handle ("/p -1"): the host's text, no option.
bool IsNegativeNumber(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' &&
         std::all_of(arg.begin() + 1, arg.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A typo must not start a saver that takes the keyboard and the pointer: an argument that looks
// like an option and is none is an error.
std::string Unrecognised(const std::string& arg) {
  return "unrecognised option \"" + EchoedText(arg) + "\"; \"quorvel --help\" lists the options";
}

// ", not "TEXT"" for a value that was given; nothing for a missing one.
std::string NotValue(const std::optional<std::string>& text) {
  return text ? ", not \"" + EchoedText(*text) + "\"" : std::string();
}

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12px" is refused because ptr falls
  // short of the end. It accepts no leading blank or '+', and a number too large for an int comes
  // back as an error in ec.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// One side of a geometry's offsets: '+' or '-' and a whole number.
std::optional<int> Offset(std::string_view text) {
  // The size test refuses a bare sign, which is what ParseGeometry passes for the first offset
  // when two signs stand side by side, as in "640x480+-5+3".
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const auto value = WholeNumber(text.substr(1));
  if (!value) return std::nullopt;
  return text[0] == '-' ? -*value : *value;
}

}  // namespace

// Cuts the text at the 'x' and at the two offset signs, then converts the pieces. For
// "640x480+10-20" the cuts fall at positions 3, 7 and 10, giving 640, 480, 10 and -20.
std::optional<WindowGeometry> ParseGeometry(const std::string& text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  // Searching from the 'x' onwards leaves a sign before the width to WholeNumber and the range
  // test. In "640x-480" the sign follows the 'x' directly, so the height is empty and the text is
  // refused.
  const std::size_t offsets = text.find_first_of("+-", x);
  const auto width = WholeNumber(std::string_view(text).substr(0, x));
  const auto height = WholeNumber(std::string_view(text).substr(
      x + 1, offsets == std::string::npos ? std::string::npos : offsets - x - 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kLargestWindowSide ||
      *height > kLargestWindowSide) {
    return std::nullopt;
  }
  WindowGeometry g{*width, *height, std::nullopt, std::nullopt};
  if (offsets == std::string::npos) return g;
  const std::size_t second = text.find_first_of("+-", offsets + 1);
  // A position needs both offsets, so "640x480+10" is refused instead of being placed by one
  // coordinate.
  if (second == std::string::npos) return std::nullopt;
  g.x = Offset(std::string_view(text).substr(offsets, second - offsets));
  g.y = Offset(std::string_view(text).substr(second));
  if (!g.x || !g.y) return std::nullopt;
  return g;
}

RunOptions ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions run;
  std::optional<std::string> geometry_text;
  std::string geometry_spelling;
  bool print_settings = false;
  const auto fail = [&run](const std::string& message) {
    run.action = RunAction::Error;
    // The message echoes the user's text; a control character in it (a line break) would break
    // the one line or steer the terminal.
    run.error = PrintableText(message);
    return run;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (i > 0 && TakesHandle(args[i - 1]) && IsNegativeNumber(arg)) {
      run.rest.push_back(arg);
      continue;
    }
    const std::optional<Spelled> option = SpelledOption(arg);
    if (!option) {
      if (arg.starts_with('-')) return fail(Unrecognised(arg));
      run.rest.push_back(arg);
      continue;
    }
    const std::string& name = option->name;
    const std::string spelling = arg.substr(0, arg.find('='));
    // The value of an option that takes one: after '=', or the next argument.
    const auto value = [&]() -> std::optional<std::string> {
      if (option->inline_value) return option->inline_value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };

    if (name == "help" || arg == "-h") {
      run.action = RunAction::Help;
      return run;
    }
    if (name == "version") {
      run.action = RunAction::Version;
      return run;
    }
    if (name == "stop") {
      run.action = RunAction::Stop;
      return run;
    }
    if (name == "idle") {
      const std::optional<std::string> text = value();
      const std::optional<int> seconds = text ? WholeNumber(*text) : std::nullopt;
      if (!seconds || *seconds < kShortestIdle || *seconds > kLongestIdle) {
        return fail(spelling + " takes a whole number of seconds from 1 to 32767" + NotValue(text));
      }
      run.idle_seconds = *seconds;
      continue;
    }
    if (name == "print-settings") {
      print_settings = true;
      continue;
    }
    if (name == "window") {
      run.window = true;
      continue;
    }
    if (name == "backend") {
      const std::optional<std::string> text = value();
      run.backend = text ? ParseBackendName(*text) : std::nullopt;
      if (!run.backend) {
        return fail(spelling + " takes x11 or wayland" + NotValue(text));
      }
      continue;
    }
    if (name == "geometry") {
      geometry_text = value();
      geometry_spelling = spelling;
      if (!geometry_text) return fail(spelling + " needs a value: WxH or WxH+X+Y");
      continue;
    }
    const auto number = std::find_if(std::begin(kNumberOptions), std::end(kNumberOptions),
                                     [&](const NumberOption& o) { return o.name == name; });
    if (number != std::end(kNumberOptions)) {
      const std::optional<std::string> text = value();
      const std::optional<double> parsed = text ? TextToNumber(*text) : std::optional<double>();
      if (!parsed) {
        return fail(spelling + " takes " + number->meaning + NotValue(text));
      }
      // An infinity (1e999) is clamped like any other large number, as a stored one is.
      const double clamped = std::clamp(*parsed, number->lowest, number->highest);
      run.overrides[std::string(number->key)] = SingleToText(static_cast<float>(clamped));
      continue;
    }
    const auto toggle = std::find_if(std::begin(kSwitchOptions), std::end(kSwitchOptions),
                                     [&](const SwitchOption& o) { return o.name == name; });
    if (toggle != std::end(kSwitchOptions)) {
      run.overrides[std::string(toggle->key)] = toggle->text;
      continue;
    }
    if (name == "algorithm") {
      const std::optional<std::string> text = value();
      const std::string chosen = text ? Lower(*text) : std::string();
      const auto it = std::find(std::begin(kAlgorithmNames), std::end(kAlgorithmNames), chosen);
      if (it == std::end(kAlgorithmNames)) {
        return fail(spelling + " takes " + kAlgorithmChoice + NotValue(text));
      }
      run.overrides[std::string(kKeyAlgorithm)] =
          Int16ToText(static_cast<int16_t>(it - std::begin(kAlgorithmNames)));
      continue;
    }
    const auto hack = std::find_if(std::begin(kHackArguments), std::end(kHackArguments),
                                   [&](const HackArgument& h) { return h.name == name; });
    if (hack != std::end(kHackArguments)) {
      run.rest.push_back("-" + std::string(hack->name));
      if (!hack->takes_value) continue;
      const std::optional<std::string> text = value();
      // A -window-id without an id is passed on alone: the run then has no window to draw into.
      if (text) {
        run.rest.push_back(*text);
      } else if (hack->name != "window-id") {
        return fail(spelling + " needs a value");
      }
      continue;
    }
    return fail(Unrecognised(arg));
  }

  if (geometry_text) {
    if (run.window) {
      run.geometry = ParseGeometry(*geometry_text);
      if (!run.geometry) {
        return fail(geometry_spelling + " takes WxH or WxH+X+Y, each side from 1 to 32767" +
                    NotValue(geometry_text));
      }
    } else {
      return fail(geometry_spelling + " goes with --window only");
    }
  }
  if (run.idle_seconds > 0) {
    // The watcher starts the saver as a screen-saver host does, with the stored settings.
    if (run.window || print_settings || !run.overrides.empty() || !run.rest.empty()) {
      return fail("--idle goes with --backend only: the saver it starts reads the settings file");
    }
    run.action = RunAction::Idle;
    return run;
  }
  if (print_settings) run.action = RunAction::PrintSettings;
  return run;
}

// Writes the values as they stand in settings, without reading or clamping anything, so the caller
// has to fill the struct first. The speeds and the algorithm go through the same converters as
// their overrides in ParseRunOptions.
std::string SettingsText(const SaverSettings& settings) {
  std::string text;
  const auto line = [&text](std::string_view key, const std::string& value) {
    text.append(key).append("=").append(value).append("\n");
  };
  line(kKeyGenSpeed, SingleToText(settings.GenSpeed));
  line(kKeySolveSpeed, SingleToText(settings.SolveSpeed));
  line(kKeyAlgorithm, Int16ToText(settings.Algorithm));
  line(kKeyShowSolve, BooleanToText(settings.ShowSolve));
  line(kKeyShowBackTracks, BooleanToText(settings.ShowBackTracks));
  line(kKeyIgnoreMouse, BooleanToText(settings.IgnoreMouse));
  line(kKeyMaxCellSize, Int16ToText(settings.MaxCellSize));
  line(kKeyMinCellSize, Int16ToText(settings.MinCellSize));
  return text;
}

std::string UsageText() {
  return kUsage;
}

std::string VersionText() {
  // Starting from a std::string makes the '+' signs join text.
  return std::string("quorvel ") + QUORVEL_VERSION_TEXT + "\n";
}

}  // namespace quorvel
