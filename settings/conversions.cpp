#include "settings/conversions.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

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

// Saturates well beyond any exponent a double can reach, so that no sum below overflows.
constexpr int64_t kExponentLimit = int64_t{1} << 40;

// The decimal order of magnitude of a number from_chars found outside the range of its type:
// the power of ten of its first significant digit. Only its sign matters, since such a number
// lies far from 1 either way: above 0 the number overflowed, below it underflowed. Computed from
// the digits themselves, so hundreds of leading or trailing zeros and exponents of any length
// count for what they are.
int64_t OrderOfMagnitude(std::string_view unsigned_text) {
  const std::size_t exponent_at = unsigned_text.find_first_of("eE");
  const std::string_view mantissa = unsigned_text.substr(0, exponent_at);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  // The digits' position relative to the decimal point (the point itself takes no place).
  const int64_t position = first < point
                               ? static_cast<int64_t>(point - first) - 1
                               : static_cast<int64_t>(point) - static_cast<int64_t>(first);
  int64_t exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view digits = unsigned_text.substr(exponent_at + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    for (const char c : digits) exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
    if (negative) exponent = -exponent;
  }
  return position + exponent;
}

// The decimal number in type T that fills the whole text: errc() or result_out_of_range as
// from_chars reports them, invalid_argument when the text holds anything else.
template <typename T>
std::errc ParseWholeText(std::string_view text, T& value) {
#if defined(__cpp_lib_to_chars)
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  return ptr == end ? ec : std::errc::invalid_argument;
#else
  // The web build's libc++ has no floating-point from_chars. strtod and strtof in the "C" locale
  // read the same decimal texts, also correctly rounded; the hexadecimal ones they also take are
  // refused, as from_chars refuses them.
  if (text.find_first_of("xX") != std::string_view::npos) return std::errc::invalid_argument;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(copy.c_str(), &end);
  } else {
    value = std::strtod(copy.c_str(), &end);
  }
  if (end != copy.c_str() + copy.size()) return std::errc::invalid_argument;
  return errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#endif
}

// The number of a decimal text in type T: from_chars rounds correctly however long the text;
// beyond T's range the result is an infinity of the text's sign or a zero.
template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
  std::string_view rest = TrimBlanks(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // from_chars would also take "inf" and "nan", which are not decimal numbers.
  if (rest.empty() || !(IsDigit(rest.front()) || rest.front() == '.')) return std::nullopt;
  T value = 0;
  const std::errc ec = ParseWholeText(rest, value);
  if (ec == std::errc::result_out_of_range) {
    value = OrderOfMagnitude(rest) > 0 ? std::numeric_limits<T>::infinity() : T{0};
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<double> TextToNumber(std::string_view text) {
  return ParseDecimal<double>(text);
}

std::optional<float> TextToSingle(std::string_view text) {
  return ParseDecimal<float>(text);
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
