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

 private:
  int fd_ = -1;
};

// Seconds since local midnight, with a fraction.
float LocalSecondsSinceMidnight();

// The poll timeout of a wait for input of `seconds`: rounded up, since a wait that ends before the
// moment it was asked for would only be asked again, and kept within a minute.
int WaitTimeoutMs(double seconds);

}  // namespace quorvel
