// EndProgram: ends the whole program at once. It throws ProgramEnd, which only the entry point
// (main, WinMain, a test) catches; handlers run only in the core's own frames, so the unwinding
// never crosses a platform callback. The browser's runtime has no exceptions: there the web host
// unwinds the whole call stack to the page, which discards the program's instance.
#pragma once

namespace quorvel {

struct ProgramEnd {};

#if defined(__wasm__)
[[noreturn]] void EndProgram();  // platform/web/end_program.cpp
#else
[[noreturn]] inline void EndProgram() {
  throw ProgramEnd{};
}
#endif

// Runs body until it returns or EndProgram ends the program inside it.
template <typename Body>
void RunUntilProgramEnd(Body&& body) {
#if defined(__wasm__)
  body();
#else
  try {
    body();
  } catch (const ProgramEnd&) {
    // EndProgram: the normal end of every mode.
  }
#endif
}

}  // namespace quorvel
