// Text from outside (a command-line value, a path from the environment) made fit to print in one
// line of a message on a terminal, and short enough to read there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// How much of an argument a message repeats: enough to recognise it, never a screenful.
constexpr std::size_t kEchoedTextLimit = 80;

// The text with each control byte (a line break, an escape that would steer the terminal) shown
// as '?'; every other byte, UTF-8 included, stays as it is.
std::string PrintableText(std::string_view text);

// A text the user gave (an argument, a value), as a one-line message repeats it: printable as
// PrintableText makes it, and cut after kEchoedTextLimit bytes, at the start of a UTF-8
// character, with "..." where the rest was.
std::string EchoedText(std::string_view text);

}  // namespace quorvel
