// What tells the watcher that the user has been idle: the X server's own screen saver or a
// Wayland compositor's idle notification. A source reports through IdleEvents, from the watcher's
// main loop, and holds its reports back while an inhibit stands.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quorvel {

struct IdleEvents {
  std::function<void()> idle;  // the user has been idle for the watcher's time
  std::function<void()> lost;  // the display or compositor has gone: the session has ended
};

class IdleSource {
 public:
  virtual ~IdleSource() = default;

  // While inhibited, the source reports no idle time; once the last inhibit goes, the time is
  // counted afresh from that moment, so the saver starts no sooner than a whole idle time later.
  virtual void SetInhibited(bool inhibited) = 0;
};

// A source, or why there is none: the line to print and the status to end with.
struct IdleOpening {
  std::unique_ptr<IdleSource> source;
  std::string message;
  int status = 0;
};

}  // namespace quorvel
