// The Linux command line on top of the screen-saver host's switches: --help, --version, the
// windowed mode and the options that set a stored setting for one run. The host's switches and
// their words (/s, /p ID, /c, anything else not starting with '-'), and the arguments xscreensaver
// gives its hacks (-root, -window-id ID...), are passed on, so such an unrecognised command line
// still runs the full-screen saver; any other argument starting with '-' is an error. Free of any
// window toolkit: every Linux program's main uses it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/backend_choice.h"
#include "settings/overlay_store.h"
#include "settings/saver_settings.h"

namespace quorvel {

// --geometry WxH+X+Y: a size, and a position when the offsets are given.
struct WindowGeometry {
  int width = 0;
  int height = 0;
  std::optional<int> x;
  std::optional<int> y;
};

enum class RunAction {
  Run,            // start as the remaining arguments say, with the overrides
  Help,           // print UsageText and end with status 0
  Version,        // print VersionText and end with status 0
  PrintSettings,  // print the settings the saver would run with and end with status 0
  Stop,           // end this user's running full-screen saver, if one runs; status 0 either way
  Idle,           // watch for idle time and run the full-screen saver (idle_seconds)
  Error,          // print the one-line error and end with kUsageErrorStatus
};

constexpr int kUsageErrorStatus = 2;

struct RunOptions {
  RunAction action = RunAction::Run;
  std::string error;  // for RunAction::Error: one line, without the program's name
  // --window: an ordinary window instead of a screen saver; its size and place if given.
  bool window = false;
  std::optional<WindowGeometry> geometry;
  // --idle SECONDS: the idle time after which the watcher starts the saver.
  int idle_seconds = 0;
  // --backend=x11|wayland: the window system to use, whatever the session offers.
  std::optional<WindowSystem> backend;
  // Settings for this run only, by key of the Settings section, as text the readers convert.
  SettingOverrides overrides;
  // The arguments this parser does not own, in their order; xscreensaver's spelled with one
  // dash, a -window-id followed by its value when one was given.
  std::vector<std::string> rest;
};

// Options take one or two dashes, and a value after a blank or '=' (-gen-speed 3, -gen-speed=3,
// --gen-speed 3, --gen-speed=3). A known option with a missing or unreadable value is an error,
// and so is an unknown one; a number outside the saver's range (an infinity too) is clamped into
// it, as a stored one is. A negative number right after /p or /a is the host's handle text, passed
// on ("/p -1" is a preview of window 1, the trailing digits, as on Windows). An argument that an
// error repeats is cut to a readable length (EchoedText). --idle takes a whole number of seconds
// from 1 to 32767 and goes with --backend alone: the saver it starts reads the settings file.
RunOptions ParseRunOptions(const std::vector<std::string>& args);

// WxH, optionally followed by +X+Y (either offset may be negative); nothing for any other text.
std::optional<WindowGeometry> ParseGeometry(const std::string& text);

// The settings the saver reads, one "Key=value" line each, as --print-settings shows them.
std::string SettingsText(const SaverSettings& settings);

// What quorvel --help and quorvel --version print.
std::string UsageText();
std::string VersionText();

}  // namespace quorvel
