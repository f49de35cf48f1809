// The Linux program's own options: any arguments are run, refused with one line, or answered
// with help, version or the settings; every value a run lays over the settings converts and lies
// in the saver's range, and no unknown option is passed on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/args.h"
#include "platform/linux/run_options.h"
#include "settings/conversions.h"
#include "settings/keys.h"
#include "settings/ranges.h"

namespace {

// The longest fixed text of an error with the longest part of an argument it repeats.
constexpr std::size_t kLongestError = 300;

bool IsHackArgument(const std::string& arg) {
  for (const char* name :
       {"-root", "-window-id", "-install", "-noinstall", "-visual", "-mono", "-fps", "-no-fps"}) {
    if (arg == name) return true;
  }
  return false;
}

bool IsHandleSwitch(const std::string& arg) {
  return arg == "/p" || arg == "/P" || arg == "/a" || arg == "/A";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace quorvel;
  const std::vector<std::string> args = SplitArguments(data, size);
  const RunOptions run = ParseRunOptions(args);
  if (run.action == RunAction::Error) {
    Check(!run.error.empty() && run.error.find('\n') == std::string::npos);
    // An argument the error repeats is repeated only in part.
    Check(run.error.size() <= kLongestError);
    return 0;
  }
  // Only a -window-id=ID passed on as -window-id ID becomes two arguments. What is passed on and
  // starts with '-' is one of xscreensaver's arguments, the value of one that takes a value, or
  // the negative number a host gave as the handle of /p or /a.
  Check(run.rest.size() <= args.size() * 2);
  for (std::size_t i = 0; i < run.rest.size(); ++i) {
    const std::string& arg = run.rest[i];
    const bool value = i > 0 && (run.rest[i - 1] == "-window-id" || run.rest[i - 1] == "-visual");
    Check(!arg.starts_with('-') || value || IsHackArgument(arg) ||
          (i > 0 && IsHandleSwitch(run.rest[i - 1]) &&
           arg.find_first_not_of("0123456789", 1) == std::string::npos));
  }
  for (const auto& [key, text] : run.overrides) {
    if (key == kKeyGenSpeed || key == kKeySolveSpeed) {
      const auto speed = TextToSingle(text);
      Check(speed && *speed >= kSaverLowestSpeed && *speed <= kSaverHighestSpeed);
    } else if (key == kKeyMinCellSize || key == kKeyMaxCellSize) {
      const auto cell = TextToInt16(text);
      Check(cell && *cell >= kSaverSmallestCell && *cell <= kSaverLargestCell);
    } else if (key == kKeyAlgorithm) {
      const auto algorithm = TextToInt16(text);
      Check(algorithm && *algorithm >= 0 && *algorithm <= 3);
    } else {
      Check((key == kKeyShowSolve || key == kKeyShowBackTracks) && TextToBoolean(text));
    }
  }
  if (run.geometry) Check(run.geometry->width > 0 && run.geometry->height > 0);
  return 0;
}
