// How the program was started. A screen-saver host passes a Windows-style command line ("/s",
// "/p 1234", "/c"); xscreensaver passes its hacks "-root" or "-window-id ID" and names the window
// to draw into in XSCREENSAVER_WINDOW. This turns either into what the core and the host need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/run_options.h"

namespace quorvel {

struct LaunchArgs {
  // The arguments after the program's name joined with single spaces; "/s" for an xscreensaver
  // run, so the core runs the full-screen saver with the stored settings.
  std::string command_line;
  // Set for an xscreensaver run: the window to draw into, 0 meaning the root window.
  std::optional<unsigned long> foreign_window;
  // An xscreensaver run whose window id names no window at all (malformed, out of an X id's
  // range, or missing): it ends at once, as a run given the id of a window that is gone does.
  bool window_missing = false;
  // --window: an ordinary decorated window of this program, of the geometry if one was given.
  bool windowed = false;
  std::optional<WindowGeometry> geometry;
};

// A window id as xscreensaver writes it: decimal or 0x-prefixed hexadecimal, nothing else around
// it. Nothing for any other text, 0 or a number too large for an X id (29 bits).
std::optional<unsigned long> ParseWindowId(const std::string& text);

// Options xscreensaver adds that do not concern this program (-visual, -fps...) are ignored. The
// last -window-id decides; one without a valid id makes the run one of a missing window.
// XSCREENSAVER_WINDOW (unless empty) counts with -root, or alone when no argument is a
// Windows-style switch (starting with '/'), which always wins; a malformed one names no window.
LaunchArgs ParseLaunchArgs(const std::vector<std::string>& args,
                           const std::optional<std::string>& xscreensaver_window);

}  // namespace quorvel
