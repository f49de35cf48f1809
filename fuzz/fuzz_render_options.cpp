// quorvel-render's options: any arguments are accepted with every value in its range, or
// refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/args.h"
#include "tools/render_options.h"

namespace {

// The longest fixed text of an error with the longest part of an argument it repeats.
constexpr std::size_t kLongestError = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace quorvel;
  std::string error;
  const auto options = ParseRenderOptions(SplitArguments(data, size), error);
  if (!options) {
    // One line, repeating an argument only in part.
    Check(!error.empty() && error.size() <= kLongestError);
    return 0;
  }
  Check(options->Width >= 1 && options->Width <= 8192);
  Check(options->Height >= 1 && options->Height <= 8192);
  Check(options->Algorithm >= 0 && options->Algorithm <= 3);
  Check(options->MinCellSize >= 1 && options->MaxCellSize >= 1);
  Check(!options->OutPath.empty());
  return 0;
}
