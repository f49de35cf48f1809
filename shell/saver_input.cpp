/*
 * Turns each SaverInput value into one call on the window's handlers, made before Deliver returns.
 * Close arrives as QueryUnload; a value outside the enumerators calls nothing.
 */
#include "shell/host.h"

namespace quorvel {

void Deliver(SaverWindowEvents& events, SaverInput input) {
  switch (input) {
    case SaverInput::Activate:
      events.Activate();
      break;
    case SaverInput::Click:
      events.Click();
      break;
    case SaverInput::KeyDown:
      events.KeyDown();
      break;
    case SaverInput::MouseMove:
      events.MouseMove();
      break;
    case SaverInput::Close:
      events.QueryUnload();
      break;
    case SaverInput::Resize:
      events.Resized();
      break;
  }
}

}  // namespace quorvel
