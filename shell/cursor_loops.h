// The two cursor loops: pump, then move the display counter, until it has crossed to the other
// side, however far it stood from zero.
#pragma once

#include "shell/host.h"

namespace quorvel {

// Leaves the counter at 1 or more: visible.
inline void ShowCursorLoop(Host& host) {
  int32_t n = 0;
  do {
    host.PumpEvents();
    n = host.ShowCursor(true);
  } while (n <= 0);
}

// Leaves the counter at -1 or below: hidden.
inline void HideCursorLoop(Host& host) {
  int32_t n = 0;
  do {
    host.PumpEvents();
    n = host.ShowCursor(false);
  } while (n >= 0);
}

}  // namespace quorvel
