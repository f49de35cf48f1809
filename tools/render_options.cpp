/*
 * Turns the argument list into a RenderOptions, taking it two at a time as a name and its value.
 * Each value is checked against its range or its fixed words before it is stored, and the names
 * met are kept in a set that serves both the check for repeats and the final check for required
 * options. The first problem found ends the parse with its message in error.
 */
#include "tools/render_options.h"

#include <charconv>
#include <limits>
#include <set>

namespace quorvel {
namespace {

constexpr int64_t kLargestSide = kLargestRenderSide;
constexpr int64_t kSmallestCell = 1;
// The upper limits here match the fields' types, so the narrowing casts below cannot change a
// checked value.
constexpr int64_t kLargestCell = std::numeric_limits<int16_t>::max();
constexpr int64_t kLargestAlgorithm = 3;
constexpr int64_t kLargestSeed = std::numeric_limits<uint32_t>::max();

// A whole decimal number from lo to hi, and nothing else in the text.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t lo, int64_t hi) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no spaces and takes no plus sign, and ptr must reach the end, so "+7", " 7"
  // and "7px" are all refused; digits too many for int64_t show up in ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RenderOptions o;
  std::set<std::string> seen;
  const auto bad = [&error](const std::string& what) {
    error = what;
    return std::nullopt;
  };

  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& name = args[i];
    // The value is whatever comes next, even another option's name: in "--seed --out x" the seed's
    // value is "--out", which is then refused as no number.
    if (i + 1 >= args.size()) return bad(name + " needs a value");
    const std::string& value = args[i + 1];
    if (!seen.insert(name).second) return bad(name + " is given twice");

    // Sets error itself on failure, so the branches below only have to return nothing.
    const auto number = [&](int64_t lo, int64_t hi) -> std::optional<int64_t> {
      auto v = WholeNumber(value, lo, hi);
      if (!v) {
        error = name + " takes a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not \"" + value + "\"";
      }
      return v;
    };

    if (name == "--width" || name == "--height") {
      const auto v = number(1, kLargestSide);
      if (!v) return std::nullopt;
      (name == "--width" ? o.Width : o.Height) = static_cast<int>(*v);
    } else if (name == "--seed") {
      const auto v = number(0, kLargestSeed);
      if (!v) return std::nullopt;
      o.Seed = static_cast<uint32_t>(*v);
    } else if (name == "--algorithm") {
      const auto v = number(0, kLargestAlgorithm);
      if (!v) return std::nullopt;
      o.Algorithm = static_cast<int16_t>(*v);
    } else if (name == "--min-cell" || name == "--max-cell") {
      const auto v = number(kSmallestCell, kLargestCell);
      if (!v) return std::nullopt;
      (name == "--min-cell" ? o.MinCellSize : o.MaxCellSize) = static_cast<int16_t>(*v);
    } else if (name == "--show-backtracks") {
      if (value != "true" && value != "false") {
        return bad("--show-backtracks takes true or false, not \"" + value + "\"");
      }
      o.ShowBackTracks = value == "true";
    } else if (name == "--stage") {
      if (value == "grid") {
        o.Stage = CycleStage::Grid;
      } else if (value == "generated") {
        o.Stage = CycleStage::Generated;
      } else if (value == "solved") {
        o.Stage = CycleStage::Solved;
      } else {
        return bad("--stage takes grid, generated or solved, not \"" + value + "\"");
      }
    } else if (name == "--out" || name == "--layout") {
      if (value.empty()) return bad(name + " needs a file name");
      (name == "--out" ? o.OutPath : o.LayoutPath) = value;
    } else {
      return bad("unknown argument \"" + name + "\"");
    }
  }

  // Checked only after the loop, since options may come in any order; the first one absent in this
  // list is the one reported.
  for (const char* required : {"--width", "--height", "--seed", "--out"}) {
    if (seen.count(required) == 0) return bad(std::string(required) + " is missing");
  }
  return o;
}

}  // namespace quorvel
