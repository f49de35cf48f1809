// The Windows command line: any text selects one run mode, and a preview or password-change
// handle, when one is read, is the number the text holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/args.h"
#include "settings/saver_settings.h"
#include "shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace quorvel;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string trimmed = TrimSpaces(text);
  Check(trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' '));
  Check(text.find(trimmed) != std::string::npos);
  const int16_t mode = SelectRunMode(trimmed);
  Check(mode == ModeNone || mode == ModeConfigure || mode == ModeSaver || mode == ModePreview);
  Check(SelectsPasswordChange(trimmed) == (mode == ModeNone));
  if (const auto parent = GetPreviewParent(trimmed)) {
    // The handle is the trailing run of digits, so its text ends the command line.
    const std::string digits = std::to_string(*parent);
    Check(*parent >= 0 && trimmed.size() >= 1 && trimmed.back() >= '0' && trimmed.back() <= '9');
    Check(trimmed.ends_with(digits.substr(digits.size() - 1)));
  }
  LeadingNumberAsHandle(trimmed);
  return 0;
}
