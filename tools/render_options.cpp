/*
 * Turns the arguments of a command line into render options, or into a one-line error.
 * ParseRenderOptions walks the arguments once, splits each option into a name and a value, notes
 * the name in a set to catch repeats, and stores the value after checking its range or spelling.
 * The first problem ends the parse, so error describes that one alone. Checks that need the whole
 * command line, for required options and clashing output paths, run after the loop.
 */
#include "tools/render_options.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "settings/printable_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kLargestSide = kLargestRenderSide;
constexpr int64_t kSmallestCell = 1;
// Cell sizes are stored as int16_t, so this limit of 32767 keeps the later cast from changing the
// number.
constexpr int64_t kLargestCell = std::numeric_limits<int16_t>::max();
constexpr int64_t kLargestAlgorithm = 3;
// Without this limit the cast to uint32_t would wrap: 4294967296 would become seed 0.
constexpr int64_t kLargestSeed = std::numeric_limits<uint32_t>::max();

// A whole decimal number from lo to hi, and nothing else in the text.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t lo, int64_t hi) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no spaces and takes no plus sign, so " 7" and "+7" fail. "12px" yields 12 but
  // stops before end, and a number too large for int64_t sets ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) {
    return std::nullopt;
  }
  return value;
}

// Whether two paths name one file: the same name in the same folder, however either is spelled
// ("m.png", "./m.png", "dir/../m.png", a link to the folder).
bool SameFile(const std::string& a, const std::string& b) {
  const auto key = [](const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    absolute = absolute.lexically_normal();
    // Only the folder is resolved through links, and it need not exist yet. The last name is
    // compared as spelled.
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    return error ? absolute : folder / absolute.filename();
  };
  return key(a) == key(b);
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RenderOptions o;
  std::set<std::string> seen;
  // Returns nullopt, so a caller can set the message and leave the parse in one statement.
  const auto bad = [&error](const std::string& what) {
    error = what;
    return std::nullopt;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    // --name value, or --name=value.
    std::string name = args[i];
    std::optional<std::string> given;
    // The first '=' splits, so --out=a=b.png gives the value a=b.png, and --out= gives an empty
    // value, not a missing one.
    if (const std::size_t equals = name.find('=');
        name.starts_with("--") && equals != std::string::npos) {
      given = name.substr(equals + 1);
      name.resize(equals);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, and stepping i keeps it from being read
      // as an option: in "--seed --out", --out is the seed's value and fails as a number.
      given = args[++i];
    }
    const std::string shown = EchoedText(name);
    if (!given) return bad(shown + " needs a value");
    const std::string& value = *given;
    const std::string shown_value = EchoedText(value);
    // The name has lost its "=value" by now, so --seed 7 --seed=8 counts as a repeat.
    if (!seen.insert(name).second) return bad(shown + " is given twice");

    // Sets error itself on failure, so the branches below just return nullopt.
    const auto number = [&](int64_t lo, int64_t hi) -> std::optional<int64_t> {
      auto v = WholeNumber(value, lo, hi);
      if (!v) {
        error = shown + " takes a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not \"" + shown_value + "\"";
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
        return bad("--show-backtracks takes true or false, not \"" + shown_value + "\"");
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
        return bad("--stage takes grid, generated or solved, not \"" + shown_value + "\"");
      }
    } else if (name == "--out" || name == "--layout") {
      // An empty LayoutPath means no layout file, so an empty value must be refused here.
      if (value.empty()) return bad(name + " needs a file name");
      (name == "--out" ? o.OutPath : o.LayoutPath) = value;
    } else {
      return bad("unknown argument \"" + shown + "\"");
    }
  }

  for (const char* required : {"--width", "--height", "--seed", "--out"}) {
    // Looks at the names seen, not at the stored values, so --seed 0 counts as given.
    if (seen.count(required) == 0) return bad(std::string(required) + " is missing");
  }
  // The layout would replace the image, or the image the layout: one file cannot be both.
  if (!o.LayoutPath.empty() && SameFile(o.OutPath, o.LayoutPath)) {
    return bad("--out and --layout name the same file, " + EchoedText(o.OutPath));
  }
  return o;
}

}  // namespace quorvel
