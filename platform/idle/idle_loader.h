// Runs quorvel --idle: loads the idle watcher's module (idle_module.h), found beside the program
// or in its private folder as the dialog module is, and runs it. Without a usable module the run
// ends with one line that says why and status 1.
#pragma once

#include "platform/idle/idle_module.h"

namespace quorvel {

int RunIdleWatcher(const IdleRequest& request);

}  // namespace quorvel
