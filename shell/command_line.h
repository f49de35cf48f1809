// The plain text logic of the command line: trimming, the selector, the preview parent's trailing
// digits and the password-change handle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/host.h"

namespace quorvel {

// Leading and trailing space characters removed; other white space remains.
std::string TrimSpaces(std::string_view text);

// The run mode the first two characters select (ModeNone for a password change).
int16_t SelectRunMode(std::string_view command_line);
bool SelectsPasswordChange(std::string_view command_line);

// The trailing run of decimal digits as a signed 32-bit handle; nothing when the run is empty or
// its number lies outside the 32-bit range.
std::optional<Hwnd> GetPreviewParent(std::string_view text);

// The number at the start of the text, the way the password-change handle is read: blanks, tabs
// and line feeds skipped, reading stops at the first character that cannot continue the number,
// 0 when there is none; rounded to the nearest whole number, halves to even. Nothing when the
// number lies outside the 32-bit range.
std::optional<int32_t> LeadingNumberAsHandle(std::string_view text);

}  // namespace quorvel
