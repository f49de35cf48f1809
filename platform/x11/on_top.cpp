/*
 * Keeps one window on top by reacting to X events. Map marks the window and selects events on it
 * and on the root; Follow then sorts each event and either restacks or, for a foreign
 * override-redirect window covering everything, gives way for good. The mark lets windows with the
 * same leader id recognise one another, so that they do not compete for the top. Map must come
 * first: until then Follow leaves every event alone.
 */
#include "platform/x11/on_top.h"

#include <X11/Xatom.h>

#include <optional>

#include "platform/x11/x_error_trap.h"

namespace quorvel {
namespace {

constexpr const char* kMarkProperty = "_QUORVEL_SAVER";
constexpr int kFormat32 = 32;
// The mark: the leader's process id, then the layer.
constexpr long kMarkLongs = 2;
constexpr long kMonitorLayer = 0;
constexpr long kBackdropLayer = 1;
// A border runs along both sides of a window.
constexpr long kBorderSides = 2;

struct Rect {
  long x, y, right, bottom;
};

std::optional<XWindowAttributes> AttributesOf(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
  return attributes;
}

// Includes the border, as a.x is its outer corner: x 10, width 100 and border 2 give right 114.
Rect OuterRect(const XWindowAttributes& a) {
  const long border = kBorderSides * a.border_width;
  return {a.x, a.y, a.x + a.width + border, a.y + a.height + border};
}

// Windows that merely touch do not overlap: with one ending at 1920 and the next starting there,
// 1920 < 1920 fails.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.right && b.x < a.right && a.y < b.bottom && b.y < a.bottom;
}

bool Holds(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

void OnTopWindow::Map(Window window) {
  window_ = window;
  // Xlib takes format-32 data as an array of long, even where long has 64 bits. The mark is set
  // before mapping, so that the saver's other windows can recognise this one when its MapNotify
  // arrives.
  const long mark[kMarkLongs] = {static_cast<long>(leader_),
                                 layer_ == Layer::Monitor ? kMonitorLayer : kBackdropLayer};
  XChangeProperty(display_, window_, XInternAtom(display_, kMarkProperty, False), XA_CARDINAL,
                  kFormat32, PropModeReplace, reinterpret_cast<const unsigned char*>(mark),
                  kMarkLongs);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
  long events = VisibilityChangeMask;
  // XSelectInput replaces this client's whole mask, so the events already selected are merged in.
  if (const auto own = AttributesOf(display_, window_)) events |= own->your_event_mask;
  XSelectInput(display_, window_, events);
  // Whatever is mapped or restacked among the root's windows may end up above this one.
  XSelectInput(display_, root_, SubstructureNotifyMask);
  XMapRaised(display_, window_);
  XFlush(display_);
}

bool OnTopWindow::Follow(const XEvent& event, bool& gave_way) {
  if (window_ == 0) return false;
  switch (event.type) {
    case VisibilityNotify:
      if (event.xvisibility.window != window_) return false;
      if (event.xvisibility.state != VisibilityUnobscured) Restack();
      return true;
    case MapNotify:
      if (event.xmap.event != root_) return false;
      if (event.xmap.window == window_ || gave_way_) return true;
      if (event.xmap.override_redirect && CoveredBy(event.xmap.window)) {
        // Never cleared, so the caller is told once and no later event raises the window over the
        // locker.
        gave_way_ = true;
        gave_way = true;
        return true;
      }
      Restack();
      return true;
    case ConfigureNotify:
      if (event.xconfigure.event != root_) return false;
      // Restacking this window reports a ConfigureNotify as well, which must not start another
      // round.
      if (event.xconfigure.window != window_) Restack();
      return true;
    case CirculateNotify:
      if (event.xcirculate.event != root_) return false;
      Restack();
      return true;
    case UnmapNotify:
      return event.xunmap.event == root_;
    // Takes in only the root's copy. The copy reported to the window itself is left to the caller,
    // which learns from it that the window is gone.
    case DestroyNotify:
      return event.xdestroywindow.event == root_;
    case ReparentNotify:
      return event.xreparent.event == root_;
    case GravityNotify:
      return event.xgravity.event == root_;
    default:
      return false;
  }
}

bool OnTopWindow::Mine(Window other, bool* monitor) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display_, other, XInternAtom(display_, kMarkProperty, False), 0,
                         kMarkLongs, False, XA_CARDINAL, &type, &format, &count, &after, &data);
  bool mine = false;
  // Both longs are read only if the property has exactly this format and length. Without a mark,
  // *monitor keeps the caller's value.
  if (status == Success && data != nullptr && format == kFormat32 && count == kMarkLongs) {
    const long* mark = reinterpret_cast<const long*>(data);
    mine = mark[0] == static_cast<long>(leader_);
    *monitor = mark[1] == kMonitorLayer;
  }
  if (data != nullptr) XFree(data);
  return mine;
}

void OnTopWindow::Restack() {
  if (gave_way_) return;
  // Windows of other programs may vanish while they are looked at.
  XErrorTrap trap(display_);
  const auto own = AttributesOf(display_, window_);
  if (!own.has_value()) return;
  const Rect mine = OuterRect(*own);
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, root_, &root_return, &parent, &children, &count) == 0) return;
  // Bottom to top: only what lies above this window can cover it.
  unsigned i = 0;
  while (i < count && children[i] != window_) ++i;
  Window topmost_foreign = 0;
  for (++i; i < count; ++i) {
    bool monitor = false;
    if (Mine(children[i], &monitor) && (monitor || layer_ == Layer::Backdrop)) continue;
    const auto other = AttributesOf(display_, children[i]);
    if (!other.has_value() || other->map_state != IsViewable) continue;
    // Later children overwrite earlier ones, so of two covering windows the higher is kept and the
    // backdrop ends up above both.
    if (Overlap(OuterRect(*other), mine)) topmost_foreign = children[i];
  }
  if (children != nullptr) XFree(children);
  if (topmost_foreign == 0) return;
  if (layer_ == Layer::Monitor) {
    XRaiseWindow(display_, window_);
  } else {
    // Just above what covered it: the monitors' windows above stay where they are, unexposed.
    XWindowChanges changes{};
    changes.sibling = topmost_foreign;
    changes.stack_mode = Above;
    XConfigureWindow(display_, window_, CWSibling | CWStackMode, &changes);
  }
  XFlush(display_);
}

bool OnTopWindow::CoveredBy(Window other) {
  XErrorTrap trap(display_);
  bool monitor = false;
  if (Mine(other, &monitor)) return false;
  const auto own = AttributesOf(display_, window_);
  const auto attributes = AttributesOf(display_, other);
  if (!own.has_value() || !attributes.has_value()) return false;
  // Partial cover is not enough to give way; Follow restacks over such a window instead.
  return attributes->override_redirect != 0 && Holds(OuterRect(*attributes), OuterRect(*own));
}

}  // namespace quorvel
