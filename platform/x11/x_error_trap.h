// X errors, trapped where they are expected. Xlib reports a failed request long after it was sent,
// to one handler for the whole process. A request that may fail for reasons outside this program
// (on a window of another program, which may vanish at any moment, or attaching shared memory the
// server may not reach) runs inside an XErrorTrap, which keeps the errors of its display's requests
// from its start to its end. The host keeps one trap open for its whole life, around every other
// trap: what reaches it is a fault of the saver's own requests, which ends the run.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace quorvel {

class XErrorTrap {
 public:
  // Sends and completes what is buffered first, so that earlier requests' errors are not this
  // trap's; from then on the display's errors are this trap's until an inner trap begins.
  explicit XErrorTrap(Display* display);
  // Completes the trap's requests, so their errors are all its own, then hands the display's
  // errors back to the enclosing trap.
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Completes the requests sent so far, then the first of their errors, if any.
  std::optional<XErrorEvent> Caught();
  bool Failed() { return Caught().has_value(); }
  // The first error recorded so far, without asking the server: for a trap that stays open.
  const std::optional<XErrorEvent>& Recorded() const { return first_; }
  // The recorded error was understood and needs no more attention.
  void Forget() { first_.reset(); }

 private:
  static int Handle(Display* display, XErrorEvent* error);

  Display* display_;
  XErrorTrap* enclosing_;
  XErrorHandler previous_;
  std::optional<XErrorEvent> first_;
};

// One line naming the error and the request that caused it, as Xlib's error data base names them:
// "X error BadWindow (invalid Window parameter) on X_MapWindow, resource 0x1234". It asks the
// server for the extensions' names: never call it from inside an error handler.
std::string DescribeXError(Display* display, const XErrorEvent& error);

}  // namespace quorvel
