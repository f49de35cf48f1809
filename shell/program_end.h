// EndProgram: ends the whole program at once. It throws ProgramEnd, which only the entry point
// (main, WinMain, a test) catches; handlers run only in the core's own frames, so the unwinding
// never crosses a platform callback.
#pragma once

namespace quorvel {

struct ProgramEnd {};

[[noreturn]] inline void EndProgram() {
  throw ProgramEnd{};
}

}  // namespace quorvel
