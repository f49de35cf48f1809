// Text from outside (a command-line value, a path from the environment) made fit to print in one
// line of a message on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The text with each control byte (a line break, an escape that would steer the terminal) shown
// as '?'; every other byte, UTF-8 included, stays as it is.
std::string PrintableText(std::string_view text);

}  // namespace quorvel
