/*
 * Keeps window input in arrival order until Deliver replays it, one entry per pass, so that a
 * handler may push or deliver again meanwhile.
 */
#include "shell/input_queue.h"

#include <algorithm>

namespace quorvel {

void InputQueue::Push(SaverInput input) {
  // A merged Resize keeps the earlier place: Resize, Click, Resize leaves Resize, Click.
  if (input == SaverInput::Resize &&
      std::find(queue_.begin(), queue_.end(), SaverInput::Resize) != queue_.end()) {
    return;
  }
  queue_.push_back(input);
}

bool InputQueue::EndingQueued() const {
  return std::any_of(queue_.begin(), queue_.end(), [](SaverInput input) {
    return input == SaverInput::KeyDown || input == SaverInput::Click || input == SaverInput::Close;
  });
}

bool InputQueue::CloseQueued() const {
  return std::find(queue_.begin(), queue_.end(), SaverInput::Close) != queue_.end();
}

void InputQueue::Deliver(SaverWindowEvents& events, const std::function<void()>& closing) {
  while (!queue_.empty()) {
    const SaverInput input = queue_.front();
    queue_.pop_front();
    if (closed_) continue;
    if (input == SaverInput::Close) {
      // Set before the handler runs: a delivery nested in it then only empties the queue.
      closed_ = true;
      closing();
    }
    quorvel::Deliver(events, input);
  }
}

}  // namespace quorvel
