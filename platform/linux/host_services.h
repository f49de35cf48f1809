// What the X11 and Wayland hosts both need of the system, apart from their window system: the
// close signals as a descriptor to poll, the local clock, and the timeout of a wait for input.
#pragma once

#include <csignal>

namespace quorvel {

class SaverParts;

// SIGTERM and SIGINT, blocked for the process and read from a descriptor, so that the pump turns
// them into a close that ends the saver through QueryUnload like any other. Made before any
// toolkit thread starts, so that every thread inherits the block.
class CloseSignals {
 public:
  CloseSignals();
  ~CloseSignals();
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;

  // The descriptor to poll beside the display's; -1 when none could be made.
  int Descriptor() const { return fd_; }
  // The leader of a saver in parts: SIGCHLD joins the descriptor, and a part that ended by itself
  // counts as one close signal, so the whole saver ends. It is never the signal the run ends by.
  void FollowParts(SaverParts& parts);
  // Reads every signal that has arrived; how many closes they make.
  int Drain();
  // The first signal Drain read (SIGTERM or SIGINT), or 0 when none came.
  int Received() const { return received_; }

 private:
  sigset_t signals_;
  int fd_ = -1;
  int received_ = 0;
  SaverParts* parts_ = nullptr;
  int pending_closes_ = 0;  // parts found ended when FollowParts began
};

// The end of a run that `signal` closed, once the caller has cleaned up: the process dies by that
// signal, as its default action would have ended it, so the sender (xscreensaver, a shell) sees
// that the signal ended it. Returns `status` when `signal` is 0.
int EndBySignal(int signal, int status);

// Seconds since local midnight, with a fraction.
float LocalSecondsSinceMidnight();

}  // namespace quorvel
