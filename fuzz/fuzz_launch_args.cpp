// The Linux program's arguments and the XSCREENSAVER_WINDOW variable: any of them give a command
// line for the core, and a window to draw into only when one was named or asked for; an id that
// names none makes a run that ends at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/args.h"
#include "platform/linux/launch_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace quorvel;
  std::vector<std::string> args = SplitArguments(data, size);
  // The first piece, when it starts with '=', stands for the environment variable.
  std::optional<std::string> environment;
  if (!args.empty() && args.front().starts_with('=')) {
    environment = args.front().substr(1);
    args.erase(args.begin());
  }
  const LaunchArgs launch = ParseLaunchArgs(args, environment);
  if (launch.foreign_window.has_value()) Check(launch.command_line == "/s");
  // A run of a missing window draws nowhere, and is never the full-screen saver.
  if (launch.window_missing)
    Check(!launch.foreign_window.has_value() && launch.command_line == "/s");
  for (const std::string& arg : args) {
    if (const auto id = ParseWindowId(arg)) Check(*id != 0 && *id <= 0x1FFFFFFFUL);
  }
  return 0;
}
