// CycleRestart: thrown by frmSSMain::Resized to abandon the running maze cycle when the window's
// size changes. Only frmSSMain::RunCycle catches it; like ProgramEnd it unwinds only the core's
// own frames, since handlers run from PumpEvents and never inside a platform callback. The
// browser's runtime has no exceptions: there the web host unwinds the whole call stack to the page,
// which then calls frmSSMain::ResumeAfterRestart, the catch's work followed by a new cycle. That
// is the same: RunCycle never returns, so no frame that called it would ever have gone on.
#pragma once

namespace quorvel {

struct CycleRestart {};

#if defined(__wasm__)
[[noreturn]] void ThrowCycleRestart();  // platform/web/end_program.cpp
#else
[[noreturn]] inline void ThrowCycleRestart() {
  throw CycleRestart{};
}
#endif

// Runs body; when a CycleRestart abandons it, runs on_restart.
template <typename Body, typename OnRestart>
void CatchCycleRestart(Body&& body, OnRestart&& on_restart) {
#if defined(__wasm__)
  static_cast<void>(on_restart);
  body();
#else
  try {
    body();
  } catch (const CycleRestart&) {
    on_restart();
  }
#endif
}

}  // namespace quorvel
