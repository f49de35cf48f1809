/*
 * Skips leading blanks and the quoted or bare program name, then returns a copy of the rest.
 */
#include "platform/win32/command_tail.h"

namespace quorvel {
namespace {

constexpr char kQuote = '"';

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string ArgumentsAfterProgramName(std::string_view command_line) {
  std::size_t i = 0;
  while (i < command_line.size() && IsBlank(command_line[i])) ++i;
  if (i < command_line.size() && command_line[i] == kQuote) {
    const std::size_t close = command_line.find(kQuote, i + 1);
    if (close == std::string_view::npos) return {};
    // Text joined to the closing quote still counts as the name: "a b"x /s leaves " /s".
    i = close + 1;
  }
  while (i < command_line.size() && !IsBlank(command_line[i])) ++i;
  return std::string(command_line.substr(i));
}

}  // namespace quorvel
