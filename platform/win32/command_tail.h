// The arguments of the process's command line: what follows the program's own name.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The text after the program name that opens a Win32 command line. The name ends at its closing
// quote when it starts with one (a path with blanks), otherwise at the first blank or tab; the
// blanks before the arguments stay, since the core trims them itself. A name whose quote never
// closes takes the whole line, leaving no arguments.
std::string ArgumentsAfterProgramName(std::string_view command_line);

}  // namespace quorvel
