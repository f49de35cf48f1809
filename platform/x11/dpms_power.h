// The monitors' power as the X server's DPMS extension reports it.
#pragma once

#include <X11/Xlib.h>

#include "shell/monitor_power.h"

namespace quorvel {

// Unknown where the server has no DPMS or it is disabled; a round trip to the server.
MonitorPower QueryDpmsPower(Display* display);

}  // namespace quorvel
