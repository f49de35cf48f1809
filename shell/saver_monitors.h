// The monitors the full-screen saver covers, each with a whole maze of its own: from the window
// system's monitor rectangles to the parts to run, one window each.
#pragma once

#include <vector>

#include "engine/surface.h"

namespace quorvel {

struct MonitorRect {
  PixelRect rect;
  bool primary = false;
  // Declared by the user (RandR's `xrandr --setmonitor`) rather than made by the server for an
  // output.
  bool declared = false;
};

// The parts, first the leader's. A monitor with no area is dropped. A monitor the user declared
// replaces the automatic one it lies in: an undeclared monitor that contains a declared one is
// dropped (the declared ones split a wide display into the screens the user sees). Mirrored
// monitors (the same rectangle) are one part. A monitor whose rectangle lies wholly inside
// another's (a clone at a smaller mode) gets no part of its own: the larger monitor's window covers
// it too, so it shows what it mirrors and no desktop, while a window of its own on top would cut a
// hole in the larger monitor's maze. Monitors that only overlap in part, or touch at an edge or a
// corner, are parts of their own. First comes the primary monitor (or the part that covers it),
// else the one at the screen's origin, else the top-left one; the others follow top to bottom, left
// to right, so the order does not depend on the order the window system lists them in.
std::vector<PixelRect> SaverMonitors(const std::vector<MonitorRect>& monitors);

// The parts of `screen` that no monitor's part covers (a strip between declared monitors, the
// corner an offset monitor leaves), as few rectangles as a grid over the monitors' edges gives:
// they are shown black. Nothing when the monitors cover the whole screen.
std::vector<PixelRect> UncoveredStrips(const PixelRect& screen,
                                       const std::vector<PixelRect>& parts);

}  // namespace quorvel
