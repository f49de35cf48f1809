/*
 * Finds another program's window by its title and reads a window's size. The title search walks
 * the window tree down from the root, comparing names and asking the caller's predicate about the
 * owning process before it accepts a match. Both entry points set an error trap first, which the
 * helpers rely on without setting their own.
 */
#include "platform/x11/window_queries.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "platform/x11/x_error_trap.h"

namespace quorvel {
namespace {

// Root -> frame -> (inner frame) -> client: deep enough for the common reparenting managers.
constexpr int kSearchDepth = 3;
constexpr int kFormat32 = 32;  // a property of 32-bit items

bool HasTitle(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool same = title == name;
  XFree(name);
  return same;
}

// Zero stands for an owner that is unknown, because the property is absent, of another type or
// format, or unreadable; the predicate is still asked about it.
pid_t OwnerOf(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) != Success) {
    return 0;
  }
  pid_t owner = 0;
  // Xlib hands 32-bit items over as longs.
  if (data != nullptr && count == 1 && format == kFormat32) {
    owner = static_cast<pid_t>(*reinterpret_cast<long*>(data));
  }
  if (data != nullptr) XFree(data);
  return owner;
}

// Tests a whole level before descending, so a shallow match beats a deeper one in the same
// subtree. From the root, depth 3 reaches children (3), grandchildren (2) and great-grandchildren
// (1).
Window Search(Display* display, Window parent, const std::string& title, int depth,
              const std::function<bool(pid_t)>& skip_owner) {
  Window root_return = 0;
  Window parent_return = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root_return, &parent_return, &children, &count) == 0) return 0;
  Window found = 0;
  // XQueryTree lists children bottom to top, so among equal titles here the lowest in the stacking
  // order wins.
  for (unsigned i = 0; i < count && found == 0; ++i) {
    if (HasTitle(display, children[i], title) && !skip_owner(OwnerOf(display, children[i]))) {
      found = children[i];
    }
  }
  for (unsigned i = 0; i < count && found == 0 && depth > 1; ++i) {
    found = Search(display, children[i], title, depth - 1, skip_owner);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

Window FindTopLevelByTitle(Display* display, Window root, const std::string& title,
                           const std::function<bool(pid_t)>& skip_owner) {
  // Every window met belongs to another program and may vanish mid-search.
  XErrorTrap trap(display);
  return Search(display, root, title, kSearchDepth, skip_owner);
}

std::optional<ClientSize> ClientSizeOfWindow(Display* display, Window window) {
  if (window == 0) return std::nullopt;
  XErrorTrap trap(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
  return ClientSize{attributes.width, attributes.height};
}

}  // namespace quorvel
