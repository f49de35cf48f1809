// EndProgram and the cycle restart of the web saver. The browser's runtime has no exceptions, so
// instead of throwing the host unwinds the whole call stack back to the page's script (binaryen's
// Asyncify), and the page never rewinds it. For the end it discards the program's instance, which
// releases everything; for a restart it calls frmSSMain::ResumeAfterRestart (web_exports.cpp).
// Nothing after either call runs.
#include "platform/web/web_imports.h"
#include "shell/cycle_restart.h"
#include "shell/program_end.h"

namespace quorvel {

void EndProgram() {
  quorvel_unwind(kUnwindEnd);
  __builtin_unreachable();
}

void ThrowCycleRestart() {
  quorvel_unwind(kUnwindRestart);
  __builtin_unreachable();
}

}  // namespace quorvel
