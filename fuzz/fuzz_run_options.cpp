// The Linux program's own options: any arguments are run, refused with one line, or answered
// with help, version or the settings; every value a run lays over the settings converts and lies
// in the saver's range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/args.h"
#include "platform/linux/run_options.h"
#include "settings/conversions.h"
#include "settings/keys.h"
#include "settings/ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace quorvel;
  const std::vector<std::string> args = SplitArguments(data, size);
  const RunOptions run = ParseRunOptions(args);
  if (run.action == RunAction::Error) {
    Check(!run.error.empty() && run.error.find('\n') == std::string::npos);
    return 0;
  }
  // Only a --geometry=WxH passed on to xscreensaver's -geometry becomes two arguments.
  Check(run.rest.size() <= args.size() + 1);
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
