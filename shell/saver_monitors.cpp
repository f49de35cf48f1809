#include "shell/saver_monitors.h"

#include <algorithm>
#include <tuple>

namespace quorvel {
namespace {

bool Same(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Computed in 64 bits: a right or bottom edge near INT_MAX must not wrap.
bool Contains(const PixelRect& outer, const PixelRect& inner) {
  const long long outer_right = static_cast<long long>(outer.x) + outer.width;
  const long long outer_bottom = static_cast<long long>(outer.y) + outer.height;
  const long long inner_right = static_cast<long long>(inner.x) + inner.width;
  const long long inner_bottom = static_cast<long long>(inner.y) + inner.height;
  return inner.x >= outer.x && inner.y >= outer.y && inner_right <= outer_right &&
         inner_bottom <= outer_bottom;
}

bool TopLeftFirst(const MonitorRect& a, const MonitorRect& b) {
  return std::tie(a.rect.y, a.rect.x, a.rect.width, a.rect.height) <
         std::tie(b.rect.y, b.rect.x, b.rect.width, b.rect.height);
}

// An automatic monitor that holds a declared one: the declared monitors take its place.
bool Replaced(const MonitorRect& monitor, const std::vector<MonitorRect>& monitors) {
  if (monitor.declared) return false;
  return std::any_of(monitors.begin(), monitors.end(), [&](const MonitorRect& other) {
    return other.declared && !other.rect.Empty() && Contains(monitor.rect, other.rect);
  });
}

}  // namespace

std::vector<PixelRect> SaverMonitors(const std::vector<MonitorRect>& all) {
  std::vector<MonitorRect> monitors;
  for (const MonitorRect& monitor : all) {
    if (!Replaced(monitor, all)) monitors.push_back(monitor);
  }
  std::vector<MonitorRect> kept;
  for (const MonitorRect& monitor : monitors) {
    if (monitor.rect.Empty()) continue;
    bool covered = false;
    for (const MonitorRect& other : monitors) {
      if (other.rect.Empty() || Same(other.rect, monitor.rect)) continue;
      if (Contains(other.rect, monitor.rect)) covered = true;
    }
    if (covered) continue;
    const auto same = std::find_if(
        kept.begin(), kept.end(), [&](const MonitorRect& k) { return Same(k.rect, monitor.rect); });
    if (same == kept.end()) kept.push_back(monitor);
  }
  // The primary monitor's part is the one whose rectangle holds it (itself, a mirror, or the
  // larger monitor it is a clone of).
  for (const MonitorRect& monitor : monitors) {
    if (!monitor.primary || monitor.rect.Empty()) continue;
    for (MonitorRect& k : kept) {
      if (Contains(k.rect, monitor.rect)) k.primary = true;
    }
  }
  std::sort(kept.begin(), kept.end(), TopLeftFirst);
  auto leader =
      std::find_if(kept.begin(), kept.end(), [](const MonitorRect& k) { return k.primary; });
  if (leader == kept.end()) {
    leader = std::find_if(kept.begin(), kept.end(), [](const MonitorRect& k) {
      return Contains(k.rect, PixelRect{0, 0, 1, 1});
    });
  }
  if (leader != kept.end()) std::rotate(kept.begin(), leader, leader + 1);
  std::vector<PixelRect> parts;
  parts.reserve(kept.size());
  for (const MonitorRect& k : kept) parts.push_back(k.rect);
  return parts;
}

}  // namespace quorvel
