// The saver window's input as every backend queues it: in the order it arrived, with the first
// activation queued in order among it, a burst of resizes as one, and nothing after a close.
// Window-system callbacks only push; the pump delivers, so the core's handlers run in its own
// frame.
#pragma once

#include <deque>
#include <functional>

#include "shell/host.h"

namespace quorvel {

class InputQueue {
 public:
  // A Resize joins one already waiting: the core asks the size when it restarts, so one new
  // maze of the last size answers the whole burst.
  void Push(SaverInput input);
  bool Empty() const { return queue_.empty(); }
  // A key, a click or a close waits: the saver is about to end.
  bool EndingQueued() const;
  bool CloseQueued() const;
  // A close has been delivered (or the window closed): nothing more is.
  bool Closed() const { return closed_; }
  void Close() { closed_ = true; }
  void Clear() { queue_.clear(); }

  // Hands every queued input to `events`, oldest first; `closing` runs just before a Close's
  // handler. Handlers may pump and so deliver from inside: each input leaves the queue before its
  // handler runs.
  void Deliver(SaverWindowEvents& events, const std::function<void()>& closing);

 private:
  std::deque<SaverInput> queue_;
  bool closed_ = false;
};

}  // namespace quorvel
