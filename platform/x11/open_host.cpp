/*
 * Bundles an X11Backend and the BackendHost that runs over it into one session object, so that
 * callers see only the X11Session interface. A seed in the part is handed to the host during
 * construction.
 */
#include "platform/x11/open_host.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/x11/input_grab.h"
#include "platform/x11/x11_backend.h"
#include "shell/backend_host.h"

namespace quorvel {
namespace {

class Session final : public X11Session {
 public:
  Session(Display* display, const LaunchArgs& launch, DialogViews& dialogs, const X11Part& part)
      : backend_(display, launch, part),
        host_(backend_, dialogs, launch.command_line, static_cast<uint32_t>(getpid())) {
    if (part.seed.has_value()) host_.HandSeed(*part.seed);
  }

  Host& host() override { return host_; }
  int ClosingSignal() const override { return backend_.ClosingSignal(); }

 private:
  // Declared before host_, which is built on it, so it is also destroyed after it.
  X11Backend backend_;
  BackendHost host_;
};

}  // namespace

std::unique_ptr<X11Session> OpenX11Host(const LaunchArgs& launch, DialogViews& dialogs,
                                        const X11Part& part) {
  // Grabbed input is reported on the connection that made the grab.
  Display* display = part.grab != nullptr ? part.grab->display() : XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::make_unique<Session>(display, launch, dialogs, part);
}

}  // namespace quorvel
