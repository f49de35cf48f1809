// The saver's connection to the X server: the display, the trap that stays open around every
// other one so that an error no trap expected is noticed as a fault of the saver's own requests,
// the end of the program when the server goes away, and the wait on the connection and on the
// close signals' descriptor.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>

#include "platform/linux/host_services.h"
#include "platform/x11/x_error_trap.h"

namespace quorvel {

class X11Connection {
 public:
  // Takes the display, which it closes at its end.
  explicit X11Connection(Display* display);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return display_; }
  int Screen() const { return DefaultScreen(display_); }
  Window Root() const { return RootWindow(display_, DefaultScreen(display_)); }

  // A trap when `may_vanish`: requests on a window that another program owns, or that lives in
  // one of its windows, may fail at any moment; the failure is noticed from DestroyNotify.
  std::optional<XErrorTrap> TrapIf(bool may_vanish);

  // The first error of the saver's own requests recorded so far, without asking the server.
  const std::optional<XErrorEvent>& OwnError() const { return own_requests_->Recorded(); }
  // The recorded error was understood (a request on a window just destroyed by another program).
  void ForgetOwnError() { own_requests_->Forget(); }
  // Completes every request sent, so that their errors are recorded by now.
  void CompleteOwnRequests() { own_requests_->Caught(); }
  // One line on stderr naming the recorded error, `free_resources` (in a trap of its own: the run
  // is over), the display closed, and the program ends with status 1.
  [[noreturn]] void EndOnOwnError(const std::function<void()>& free_resources);

  // Events have arrived or an error waits to be looked at. Sends what is buffered, so that the
  // server has every request before a wait.
  bool HasUnread();
  // Blocks in poll on the connection and the signal descriptor for at most `timeout_ms`.
  void Wait(int timeout_ms);
  // The leader of a saver in parts: a part that ends is a close signal too.
  void FollowParts(SaverParts& parts) { signals_.FollowParts(parts); }
  // How many close signals arrived since the last call.
  int DrainSignals() { return signals_.Drain(); }
  // The close signal that ended the run, or 0 (see EndBySignal).
  int ClosingSignal() const { return signals_.Received(); }

 private:
  void Close();

  Display* display_;
  std::optional<XErrorTrap> own_requests_;
  CloseSignals signals_;
};

}  // namespace quorvel
