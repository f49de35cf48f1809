/*
 * Finds the rectangles the saver must cover and turns such a rectangle into text and back.
 * SaverMonitorsOf passes each source's list through SaverMonitors and moves on to the next source
 * when the result is empty. An absent extension is therefore no error, just an empty list.
 */
#include "platform/x11/monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>

#include "shell/saver_monitors.h"

namespace quorvel {
namespace {

// XRRGetMonitors came with RandR 1.5.
constexpr int kMonitorsMajor = 1;
constexpr int kMonitorsMinor = 5;

std::vector<MonitorRect> RandrMonitors(Display* display, Window root) {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (XRRQueryExtension(display, &event_base, &error_base) == 0 ||
      XRRQueryVersion(display, &major, &minor) == 0) {
    return {};
  }
  // Version 1.4 is turned away, while 1.5 and 2.0 pass.
  if (major < kMonitorsMajor || (major == kMonitorsMajor && minor < kMonitorsMinor)) return {};
  int count = 0;
  // True asks for active monitors only.
  XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
  std::vector<MonitorRect> monitors;
  for (int i = 0; info != nullptr && i < count; ++i) {
    monitors.push_back({{info[i].x, info[i].y, info[i].width, info[i].height},
                        info[i].primary != 0,
                        info[i].automatic == 0});
  }
  if (info != nullptr) XRRFreeMonitors(info);
  return monitors;
}

std::vector<MonitorRect> XineramaHeads(Display* display) {
  int event_base = 0;
  int error_base = 0;
  if (XineramaQueryExtension(display, &event_base, &error_base) == 0 ||
      XineramaIsActive(display) == 0) {
    return {};
  }
  int count = 0;
  XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
  std::vector<MonitorRect> monitors;
  for (int i = 0; heads != nullptr && i < count; ++i) {
    monitors.push_back({{heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height}});
  }
  if (heads != nullptr) XFree(heads);
  return monitors;
}

}  // namespace

std::vector<PixelRect> SaverMonitorsOf(Display* display) {
  const int screen = DefaultScreen(display);
  std::vector<PixelRect> parts = SaverMonitors(RandrMonitors(display, RootWindow(display, screen)));
  if (parts.empty()) parts = SaverMonitors(XineramaHeads(display));
  // This last resort is what keeps the result from being empty.
  if (parts.empty()) {
    parts.push_back({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
  }
  return parts;
}

// The plus signs are fixed, so a monitor at x -1920 gives "1920x1080+-1920+0", which
// ParseMonitorText reads back.
std::string MonitorText(const PixelRect& rect) {
  return std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
         std::to_string(rect.x) + "+" + std::to_string(rect.y);
}

std::optional<PixelRect> ParseMonitorText(const std::string& text) {
  PixelRect rect;
  int consumed = 0;
  // %n stores how many characters were read and is not counted in the 4. Comparing it with the
  // length rejects trailing text: "800x600+0+0x" has 12 characters, of which 11 are consumed.
  if (std::sscanf(text.c_str(), "%dx%d+%d+%d%n", &rect.width, &rect.height, &rect.x, &rect.y,
                  &consumed) != 4 ||
      static_cast<std::size_t>(consumed) != text.size() || rect.Empty()) {
    return std::nullopt;
  }
  return rect;
}

}  // namespace quorvel
