// EndProgram of the web saver. The browser's runtime has no exceptions, so instead of throwing to
// the entry point the host unwinds the whole call stack back to the page's script (binaryen's
// Asyncify) and the page never rewinds it: the program's instance is discarded, which releases
// everything, and nothing after the call runs.
#include "platform/web/web_imports.h"
#include "shell/program_end.h"

namespace quorvel {

void EndProgram() {
  quorvel_end();
  __builtin_unreachable();
}

}  // namespace quorvel
