// The conversions between stored texts and the settings' values. Numbers are read as decimal
// text with blanks around them allowed, independent of the process's locale, so a toolkit that
// switches the locale cannot change how a stored "3.7" reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The decimal number the text holds, or nullopt when it holds none (empty, letters, trailing
// junk). A number beyond the double range reads as an infinity of its sign, so callers clamp it
// like any other large number.
std::optional<double> TextToNumber(std::string_view text);

// The number the text holds, rounded once, straight to single precision.
std::optional<float> TextToSingle(std::string_view text);

// The number rounded to the nearest whole number, a half to the even neighbour, and saturated into
// the signed 16-bit range: "3.7" -> 4, "2.5" -> 2, "99999" -> 32767.
std::optional<int16_t> TextToInt16(std::string_view text);

// "True" and "False" in any letter case; a number is true when it is not 0.
std::optional<bool> TextToBoolean(std::string_view text);

// The shortest decimal text that reads back as the same value: 10 -> "10", 3.7 -> "3.7".
std::string SingleToText(float value);
std::string Int16ToText(int16_t value);
std::string BooleanToText(bool value);

}  // namespace quorvel
