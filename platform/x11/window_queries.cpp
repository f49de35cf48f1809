#include "platform/x11/window_queries.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>

#include "platform/x11/x_error_trap.h"

namespace quorvel {
namespace {

// Root -> frame -> (inner frame) -> client: deep enough for the common reparenting managers.
constexpr int kSearchDepth = 3;
constexpr int kMinMonitors = 2;
constexpr int kFormat32 = 32;  // a property of 32-bit items

bool HasTitle(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool same = title == name;
  XFree(name);
  return same;
}

Window Search(Display* display, Window parent, const std::string& title, int depth) {
  Window root_return = 0;
  Window parent_return = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root_return, &parent_return, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    if (HasTitle(display, children[i], title)) found = children[i];
  }
  for (unsigned i = 0; i < count && found == 0 && depth > 1; ++i) {
    found = Search(display, children[i], title, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

Window FindTopLevelByTitle(Display* display, Window root, const std::string& title) {
  // Every window met belongs to another program and may vanish mid-search.
  XErrorTrap trap(display);
  return Search(display, root, title, kSearchDepth);
}

std::optional<ClientSize> ClientSizeOfWindow(Display* display, Window window) {
  if (window == 0) return std::nullopt;
  XErrorTrap trap(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
  return ClientSize{attributes.width, attributes.height};
}

bool WindowManagerRunning(Display* display, Window root) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) != Success) {
    return false;
  }
  Window wm = 0;
  if (data != nullptr && count == 1 && format == kFormat32) wm = *reinterpret_cast<Window*>(data);
  if (data != nullptr) XFree(data);
  if (wm == 0) return false;
  // A stale property left by a manager that has gone names a window that no longer exists.
  XErrorTrap trap(display);
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, wm, &attributes) != 0;
}

std::optional<MonitorEdges> FullScreenMonitors(Display* display) {
  if (XineramaIsActive(display) == 0) return std::nullopt;
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  if (screens == nullptr) return std::nullopt;
  std::optional<MonitorEdges> edges;
  if (count >= kMinMonitors) {
    MonitorEdges e;
    for (int i = 1; i < count; ++i) {
      const XineramaScreenInfo& s = screens[i];
      if (s.y_org < screens[e.top].y_org) e.top = i;
      if (s.y_org + s.height > screens[e.bottom].y_org + screens[e.bottom].height) e.bottom = i;
      if (s.x_org < screens[e.left].x_org) e.left = i;
      if (s.x_org + s.width > screens[e.right].x_org + screens[e.right].width) e.right = i;
    }
    edges = e;
  }
  XFree(screens);
  return edges;
}

}  // namespace quorvel
