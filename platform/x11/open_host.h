// The X11 host for programs other than the saver's own entry point (the benchmarks), without
// Xlib in their includes: the backend on the display DISPLAY names and the BackendHost over it.
#pragma once

#include <memory>

#include "platform/linux/launch_args.h"
#include "platform/x11/x11_part.h"
#include "shell/dialog_views.h"
#include "shell/host.h"

namespace quorvel {

class X11Session {
 public:
  virtual ~X11Session() = default;
  virtual Host& host() = 0;
  // The close signal that ended the run, or 0 (see EndBySignal).
  virtual int ClosingSignal() const = 0;
};

// Nothing when that display cannot be opened. `part`: this process's share of a full-screen saver
// in parts (see x11_part.h); a leader that holds the input grabs runs on the grab's connection.
std::unique_ptr<X11Session> OpenX11Host(const LaunchArgs& launch, DialogViews& dialogs,
                                        const X11Part& part = {});

}  // namespace quorvel
