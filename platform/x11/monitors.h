// The monitors of the X screen, each the part of the full-screen saver that covers it: RandR 1.5's
// monitors, else Xinerama's heads, else the screen as one; and a monitor's rectangle as the text
// that names its part.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/surface.h"

namespace quorvel {

// The parts to run, the leader's first (see SaverMonitors); never empty.
std::vector<PixelRect> SaverMonitorsOf(Display* display);

// "WxH+X+Y", and back; nothing for any other text.
std::string MonitorText(const PixelRect& rect);
std::optional<PixelRect> ParseMonitorText(const std::string& text);

}  // namespace quorvel
