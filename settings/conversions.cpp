#include "settings/conversions.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/numbers.h"

namespace quorvel {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kTrueText = "True";
constexpr std::string_view kFalseText = "False";
constexpr std::size_t kFloatTextCapacity = 64;

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A value from_chars found outside the double range: with an exponent, a negative one means an
// underflow; without one, only a pure fraction can underflow. Anything else overflowed.
double OutOfRangeValue(std::string_view unsigned_text, bool negative) {
  const std::size_t exponent = unsigned_text.find_first_of("eE");
  const bool underflow = exponent != std::string_view::npos
                             ? unsigned_text.substr(exponent + 1).starts_with('-')
                             : unsigned_text.front() == '.' || unsigned_text.starts_with("0.");
  if (underflow) return 0.0;
  const double huge = std::numeric_limits<double>::infinity();
  return negative ? -huge : huge;
}

}  // namespace

std::optional<double> TextToNumber(std::string_view text) {
  std::string_view rest = TrimBlanks(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // from_chars would also take "inf" and "nan", which are not decimal numbers.
  if (rest.empty() || !(IsDigit(rest.front()) || rest.front() == '.')) return std::nullopt;
  double value = 0.0;
  const char* end = rest.data() + rest.size();
  const auto [ptr, ec] = std::from_chars(rest.data(), end, value, std::chars_format::general);
  if (ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return OutOfRangeValue(rest, negative);
  if (ec != std::errc()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<float> TextToSingle(std::string_view text) {
  const std::optional<double> number = TextToNumber(text);
  if (!number) return std::nullopt;
  return static_cast<float>(*number);
}

std::optional<int16_t> TextToInt16(std::string_view text) {
  const std::optional<double> number = TextToNumber(text);
  if (!number) return std::nullopt;
  return ToInt16(*number);
}

std::optional<bool> TextToBoolean(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  if (EqualsIgnoringCase(trimmed, kTrueText)) return true;
  if (EqualsIgnoringCase(trimmed, kFalseText)) return false;
  const std::optional<double> number = TextToNumber(trimmed);
  if (!number) return std::nullopt;
  return *number != 0.0;
}

std::string SingleToText(float value) {
  std::array<char, kFloatTextCapacity> buffer{};
  const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  assert(ec == std::errc() && "a float's shortest form fits the buffer by a wide margin");
  return std::string(buffer.data(), ptr);
}

std::string Int16ToText(int16_t value) {
  return std::to_string(value);
}

std::string BooleanToText(bool value) {
  return std::string(value ? kTrueText : kFalseText);
}

}  // namespace quorvel
