// What the X11 and Wayland hosts both need of the system, apart from their window system: the
// close signals as a descriptor to poll, the local clock, and the timeout of a wait for input.
#pragma once

namespace quorvel {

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
  // Reads every signal that has arrived; how many there were.
  int Drain();
  // The first signal Drain read (SIGTERM or SIGINT), or 0 when none came.
  int Received() const { return received_; }

 private:
  int fd_ = -1;
  int received_ = 0;
};

// The end of a run that `signal` closed, once the caller has cleaned up: the process dies by that
// signal, as its default action would have ended it, so the sender (xscreensaver, a shell) sees
// that the signal ended it. Returns `status` when `signal` is 0.
int EndBySignal(int signal, int status);

// Seconds since local midnight, with a fraction.
float LocalSecondsSinceMidnight();

}  // namespace quorvel
