/*
 * Reduces the start-up arguments and the XSCREENSAVER_WINDOW value to one LaunchArgs. A single
 * pass joins the arguments and notes which kinds of switch occur, and the window is chosen after
 * it, so a switch counts wherever it stands on the line. An explicit id outranks the environment,
 * which outranks the root window; an id that does not parse sets window_missing and falls back to
 * neither.
 */
#include "platform/linux/launch_args.h"

#include <cerrno>
#include <cstdlib>

namespace quorvel {
namespace {

constexpr unsigned long kMaxWindowId = 0x1FFFFFFFUL;  // X ids use the low 29 bits
constexpr int kAnyBase = 0;                           // strtoul: decimal, or hex after 0x
constexpr const char* kSaverCommandLine = "/s";

bool IsOption(const std::string& arg, const char* name) {
  // xscreensaver's own hacks accept both the one-dash and the two-dash spelling.
  return arg == std::string("-") + name || arg == std::string("--") + name;
}

}  // namespace

std::optional<unsigned long> ParseWindowId(const std::string& text) {
  // strtoul would skip leading blanks and take a sign, turning "-1" into a huge number, so the
  // text must begin with a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long id = std::strtoul(text.c_str(), &end, kAnyBase);
  if (errno != 0 || end == nullptr || *end != '\0') return std::nullopt;
  if (id == 0 || id > kMaxWindowId) return std::nullopt;
  return id;
}

LaunchArgs ParseLaunchArgs(const std::vector<std::string>& args,
                           const std::optional<std::string>& xscreensaver_window) {
  LaunchArgs launch;
  bool root = false;
  bool windows_switch = false;
  bool window_id_given = false;
  std::optional<unsigned long> window_id;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!launch.command_line.empty()) launch.command_line += ' ';
    launch.command_line += arg;
    if (arg.starts_with('/')) windows_switch = true;
    if (IsOption(arg, "root")) {
      root = true;
    } else if (IsOption(arg, "window-id")) {
      window_id_given = true;
      // The index stays put, so the id is also joined and examined as an argument of its own on
      // the next turn.
      window_id = i + 1 < args.size() ? ParseWindowId(args[i + 1]) : std::nullopt;
    }
  }
  const bool env_given = xscreensaver_window.has_value() && !xscreensaver_window->empty();

  if (window_id_given) {
    launch.foreign_window = window_id;
    launch.window_missing = !window_id.has_value();
  } else if (env_given && (root || !windows_switch)) {
    launch.foreign_window = ParseWindowId(*xscreensaver_window);
    launch.window_missing = !launch.foreign_window.has_value();
  } else if (root) {
    launch.foreign_window = 0UL;
  }
  if (launch.foreign_window.has_value() || launch.window_missing) {
    launch.command_line = kSaverCommandLine;
  }
  return launch;
}

}  // namespace quorvel
