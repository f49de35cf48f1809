/*
 * Chooses a run mode from the first two characters of a command line and reads window handles out
 * of its text. The functions share no state and take the selector as it stands, so a leading space
 * must be trimmed beforehand. One number reader works back from the end, the other forward from
 * the start, and both return nothing for a number above the signed 32-bit range.
 */
#include "shell/command_line.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/numbers.h"
#include "settings/saver_settings.h"

namespace quorvel {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::string Selector(std::string_view command_line) {
  std::string selector(command_line.substr(0, 2));
  // toupper is undefined for a negative char, hence the inner cast.
  for (char& c : selector) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return selector;
}

}  // namespace

std::string TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool SelectsPasswordChange(std::string_view command_line) {
  return Selector(command_line) == "/A";
}

int16_t SelectRunMode(std::string_view command_line) {
  const std::string selector = Selector(command_line);
  if (selector == "/C") return ModeConfigure;
  if (selector == "/A") return ModeNone;
  if (selector == "/P") return ModePreview;
  return ModeSaver;  // "", "/S" and anything unrecognised
}

std::optional<Hwnd> GetPreviewParent(std::string_view text) {
  const std::string s = TrimSpaces(text);
  std::size_t i = s.size();
  while (i >= 1 && IsDigit(s[i - 1])) --i;
  const std::string digits = s.substr(i);
  if (digits.empty()) return std::nullopt;
  // Leading zeros cannot overflow; anything past ten significant digits can.
  const auto significant = digits.find_first_not_of('0');
  if (significant == std::string::npos) return 0;
  if (digits.size() - significant > 10) return std::nullopt;
  const long long value = std::stoll(digits.substr(significant));
  // Ten digits always fit a long long but not always 32 bits: 2147483648 is turned away here.
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<Hwnd>(value);
}

std::optional<int32_t> LeadingNumberAsHandle(std::string_view text) {
  // Gather the characters that can form a decimal number, skipping blanks as they come.
  std::string number;
  std::size_t i = 0;
  const auto skip = [&] {
    while (i < text.size() && IsSkipped(text[i])) ++i;
  };
  const auto take_digits = [&] {
    bool any = false;
    // Skipping before each digit joins separated groups, so "1 2" reads as 12.
    for (skip(); i < text.size() && IsDigit(text[i]); skip()) {
      number += text[i++];
      any = true;
    }
    return any;
  };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool mantissa = take_digits();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    // take_digits must come first: with the operands swapped, a mantissa already true would leave
    // the 5 of "12.5" unread.
    mantissa = take_digits() || mantissa;
  }
  if (!mantissa) return 0;
  const std::size_t before_exponent = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::string exponent = "e";
    ++i;
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    // The exponent goes in on trial; this is the length a failed one is cut back to.
    const std::size_t mantissa_end = number.size();
    number += exponent;
    if (!take_digits()) {
      // "12e" or "12e+" holds no exponent: the number ends before the letter.
      number.resize(mantissa_end);
      i = before_exponent;
    }
  }
  const double value = std::strtod(number.c_str(), nullptr);
  const double rounded = NearestEven(value);
  // An exponent such as 1e999 gives infinity, and casting a value outside int32_t is undefined, so
  // the check precedes the cast.
  if (!std::isfinite(rounded) || rounded < INT32_MIN || rounded > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(rounded);
}

}  // namespace quorvel
