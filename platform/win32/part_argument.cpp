/*
 * Carries a monitor, a handle and a seed across a process start as text. PartArgumentText writes
 * six numbers in a fixed order, and ReadPartArgument must read them in that same order. Reading
 * collects them as 64-bit values and narrows them only after the range checks, so an oversized
 * number is refused rather than wrapped.
 */
#include "platform/win32/part_argument.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace quorvel {
namespace {

// The leading blank parts the flag from the switch before it and is cut off with it, so "/s
// --quorvel-part=..." leaves "/s" as the rest.
constexpr std::string_view kFlag = " --quorvel-part=";
constexpr char kSeparator = ',';
constexpr std::size_t kFields = 6;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string PartArgumentText(const RECT& monitor, HANDLE moves, uint32_t seed) {
  return std::string(kFlag) + std::to_string(monitor.left) + kSeparator +
         std::to_string(monitor.top) + kSeparator + std::to_string(monitor.right) + kSeparator +
         std::to_string(monitor.bottom) + kSeparator +
         std::to_string(reinterpret_cast<uintptr_t>(moves)) + kSeparator + std::to_string(seed);
}

std::optional<PartArgument> ReadPartArgument(std::string_view tail) {
  while (!tail.empty() && IsBlank(tail.back())) tail.remove_suffix(1);
  const std::size_t at = tail.rfind(kFlag);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view fields = tail.substr(at + kFlag.size());
  std::array<int64_t, kFields> values{};
  for (std::size_t i = 0; i < kFields; ++i) {
    const char* end = fields.data() + fields.size();
    const auto [next, error] = std::from_chars(fields.data(), end, values[i]);
    if (error != std::errc() || next == fields.data()) return std::nullopt;
    fields.remove_prefix(static_cast<std::size_t>(next - fields.data()));
    const bool last = i + 1 == kFields;
    // Text must run out exactly at the sixth number: "1,2,3" fails at the third, a seventh number
    // after the sixth. This also keeps front() below off an empty view.
    if (last != fields.empty()) return std::nullopt;
    if (!last) {
      if (fields.front() != kSeparator) return std::nullopt;
      fields.remove_prefix(1);
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (values[i] < INT32_MIN || values[i] > INT32_MAX) return std::nullopt;
  }
  // Negative edges are valid: -1920,0,0,1080 passes, being 1920 wide.
  if (values[2] <= values[0] || values[3] <= values[1] || values[4] <= 0) return std::nullopt;
  if (values[5] < 0 || values[5] > UINT32_MAX) return std::nullopt;
  PartArgument part;
  part.monitor = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
                      static_cast<LONG>(values[2]), static_cast<LONG>(values[3])};
  part.moves = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(values[4]));
  part.seed = static_cast<uint32_t>(values[5]);
  part.rest = std::string(tail.substr(0, at));
  return part;
}

}  // namespace quorvel
