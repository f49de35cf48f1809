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

// Width and height break the tie when two parts share a corner, such as 100 x 200 and 200 x 100 at
// (0, 0).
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

std::vector<PixelRect> UncoveredStrips(const PixelRect& screen,
                                       const std::vector<PixelRect>& parts) {
  if (screen.Empty()) return {};
  const long long right = static_cast<long long>(screen.x) + screen.width;
  const long long bottom = static_cast<long long>(screen.y) + screen.height;
  // Every edge of a monitor inside the screen splits it: each cell of the grid they make is
  // wholly covered by a monitor or wholly bare.
  std::vector<long long> xs{screen.x, right};
  std::vector<long long> ys{screen.y, bottom};
  for (const PixelRect& p : parts) {
    if (p.Empty()) continue;
    for (const long long x : {static_cast<long long>(p.x), static_cast<long long>(p.x) + p.width}) {
      if (x > screen.x && x < right) xs.push_back(x);
    }
    for (const long long y :
         {static_cast<long long>(p.y), static_cast<long long>(p.y) + p.height}) {
      if (y > screen.y && y < bottom) ys.push_back(y);
    }
  }
  for (std::vector<long long>* edges : {&xs, &ys}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  const auto covered = [&](long long x, long long y) {
    return std::any_of(parts.begin(), parts.end(), [&](const PixelRect& p) {
      return !p.Empty() && x >= p.x && y >= p.y && x < static_cast<long long>(p.x) + p.width &&
             y < static_cast<long long>(p.y) + p.height;
    });
  };
  std::vector<PixelRect> strips;
  for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
    const long long top = ys[row];
    const int height = static_cast<int>(ys[row + 1] - top);
    for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
      if (covered(xs[column], top)) continue;
      // A run of bare cells in the row is one strip.
      std::size_t end = column + 1;
      while (end + 1 < xs.size() && !covered(xs[end], top)) ++end;
      const PixelRect run{static_cast<int>(xs[column]), static_cast<int>(top),
                          static_cast<int>(xs[end] - xs[column]), height};
      column = end - 1;
      // The same run right below the row above continues that strip.
      const auto above = std::find_if(strips.begin(), strips.end(), [&](const PixelRect& s) {
        return s.x == run.x && s.width == run.width &&
               static_cast<long long>(s.y) + s.height == run.y;
      });
      if (above != strips.end()) {
        above->height += run.height;
      } else {
        strips.push_back(run);
      }
    }
  }
  return strips;
}

}  // namespace quorvel
