#include "platform/x11/saver_window.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cassert>

#include "platform/x11/screen_changes.h"
#include "platform/x11/window_icon.h"
#include "platform/x11/window_owner.h"
#include "platform/x11/windowed_window.h"

namespace quorvel {
namespace {

constexpr long kOwnWindowEvents =
    KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask | StructureNotifyMask;
// xscreensaver keeps the input and the cursor: only repaints and the window's end concern us.
constexpr long kGivenWindowEvents = ExposureMask | StructureNotifyMask;
constexpr long kParentEvents = StructureNotifyMask;
// The windowed mode's title, whatever the core names the saver window.
constexpr const char* kWindowedTitle = "Quorvel";
constexpr int kFormat8 = 8;

SaverWindow::Role RoleOf(const LaunchArgs& launch) {
  if (launch.foreign_window.has_value()) return SaverWindow::Role::Given;
  return launch.windowed ? SaverWindow::Role::Windowed : SaverWindow::Role::FullScreen;
}

}  // namespace

SaverWindow::SaverWindow(X11Connection& connection, const LaunchArgs& launch,
                         std::optional<PixelRect> monitor, pid_t leader)
    : connection_(connection),
      display_(connection.display()),
      screen_(connection.Screen()),
      root_(connection.Root()),
      given_window_(launch.foreign_window),
      geometry_(launch.geometry),
      monitor_(monitor),
      role_(RoleOf(launch)),
      on_top_(display_, root_, leader, OnTopWindow::Layer::Monitor) {}

WindowKind SaverWindow::Kind() const {
  switch (role_) {
    case Role::Windowed:
      return WindowKind::Windowed;
    case Role::Given:
      return WindowKind::Given;
    case Role::FullScreen:
    case Role::Embedded:
      break;
  }
  return WindowKind::FullScreen;
}

void SaverWindow::Create(BackendEvents& events, Atom delete_window) {
  assert(life_ == Life::Unmade && "the saver window is created once");
  events_ = &events;
  life_ = Life::Created;
  if (role_ == Role::Given) {
    Adopt();
  } else {
    CreateOwn(delete_window);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
  }
  XFlush(display_);
}

void SaverWindow::Adopt() {
  window_ = *given_window_ == 0 ? root_ : static_cast<Window>(*given_window_);
  {
    XErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window_, &attributes) != 0) {
      visual_ = attributes.visual;
      depth_ = attributes.depth;
      size_ = {attributes.width, attributes.height};
      XSelectInput(display_, window_, kGivenWindowEvents);
      gc_ = XCreateGC(display_, window_, 0, nullptr);
      if (!trap.Failed()) return;
      XFreeGC(display_, gc_);
    }
  }
  // xscreensaver named a window that does not exist (or is already gone): nothing can be drawn,
  // so the run ends cleanly at the first pump.
  window_ = root_;
  visual_ = DefaultVisual(display_, screen_);
  depth_ = DefaultDepth(display_, screen_);
  size_ = {};
  gc_ = XCreateGC(display_, root_, 0, nullptr);
  events_->Input(SaverInput::Close);
}

void SaverWindow::CreateOwn(Atom delete_window) {
  const bool windowed = role_ == Role::Windowed;
  visual_ = DefaultVisual(display_, screen_);
  depth_ = DefaultDepth(display_, screen_);
  // A full-screen window covers its monitor exactly (a saver in parts has one window per
  // monitor), or else the root window, which spans every monitor of the screen.
  const PixelRect full = FullScreenRect();
  size_ =
      windowed ? WindowedSize(display_, screen_, geometry_) : ClientSize{full.width, full.height};
  const std::optional<XPoint> place =
      windowed
          ? WindowedPosition(display_, screen_, geometry_)
          : std::optional<XPoint>(XPoint{static_cast<short>(full.x), static_cast<short>(full.y)});
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display_, screen_);
  attributes.event_mask = kOwnWindowEvents;
  window_ = XCreateWindow(display_, root_, place ? place->x : 0, place ? place->y : 0,
                          static_cast<unsigned>(size_.width), static_cast<unsigned>(size_.height),
                          0, depth_, InputOutput, visual_, CWBackPixel | CWEventMask, &attributes);
  Atom protocols[] = {delete_window};
  XSetWMProtocols(display_, window_, protocols, 1);
  SetWindowIcon(display_, window_);
  SetWindowOwner(display_, window_);
  XClassHint class_hint{const_cast<char*>("quorvel"), const_cast<char*>("Quorvel")};
  XSetClassHint(display_, window_, &class_hint);
  if (windowed) SetWindowedHints(display_, window_, size_, place);

  char no_bits[1] = {0};
  const Pixmap empty = XCreateBitmapFromData(display_, window_, no_bits, 1, 1);
  XColor black{};
  blank_cursor_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display_, empty);
  ApplyCursor();
}

void SaverWindow::MapIfPending() {
  if (life_ != Life::MapPending) return;
  life_ = Life::Shown;
  // An X window cannot be 0 x 0: a preview sized from a parent that does not exist stays unmapped,
  // which shows exactly what such a window would.
  if (size_.width <= 0 || size_.height <= 0 || role_ == Role::Embedded) return;
  if (role_ == Role::Windowed) {
    XMapRaised(display_, window_);
  } else {
    // No window manager's full-screen state keeps a window above the others under every
    // manager (some lift only the active one above their task bars), and without a manager
    // there is none: the window keeps itself on top.
    on_top_.Map(window_);
  }
  XFlush(display_);
}

void SaverWindow::SetTitle(const std::string& title) {
  // xscreensaver's window keeps its own name.
  if (!Own() || !Live()) return;
  const std::string shown = role_ == Role::Windowed ? kWindowedTitle : title;
  const auto trap = connection_.TrapIf(MayVanish());
  XStoreName(display_, window_, shown.c_str());
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                  XInternAtom(display_, "UTF8_STRING", False), kFormat8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(shown.data()),
                  static_cast<int>(shown.size()));
  XFlush(display_);
}

PixelRect SaverWindow::FullScreenRect() const {
  if (monitor_.has_value()) return *monitor_;
  const ClientSize screen = ScreenSize(display_, screen_);
  return PixelRect{0, 0, screen.width, screen.height};
}

void SaverWindow::FillScreen() {
  if (!Own() || !Live() || role_ != Role::FullScreen) return;
  const PixelRect full = FullScreenRect();
  size_ = {full.width, full.height};
  XMoveResizeWindow(display_, window_, full.x, full.y, static_cast<unsigned>(size_.width),
                    static_cast<unsigned>(size_.height));
}

void SaverWindow::FollowScreenChange(const std::optional<PixelRect>& monitor) {
  // Monitors came or went: the full-screen window covers its monitor's new rectangle (or the
  // screen's new extent), and the ConfigureNotify that follows starts the new maze.
  if (!Own() || !Live() || role_ != Role::FullScreen) return;
  if (monitor.has_value()) monitor_ = monitor;
  const PixelRect full = FullScreenRect();
  XMoveResizeWindow(display_, window_, full.x, full.y, static_cast<unsigned>(full.width),
                    static_cast<unsigned>(full.height));
  XFlush(display_);
}

void SaverWindow::Destroy() {
  if (!Live()) return;
  life_ = Life::Closed;
  // xscreensaver's window is its own to destroy.
  if (!Own()) return;
  const auto trap = connection_.TrapIf(MayVanish());
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

void SaverWindow::SetPointerHidden(bool hidden) {
  pointer_hidden_ = hidden;
  ApplyCursor();
}

void SaverWindow::ApplyCursor() {
  if (!Own() || !Live()) return;
  const auto trap = connection_.TrapIf(MayVanish());
  // The host hides the pointer only over a full-screen window: a window among others keeps it.
  if (pointer_hidden_) {
    XDefineCursor(display_, window_, blank_cursor_);
  } else {
    XUndefineCursor(display_, window_);
  }
  XFlush(display_);
}

std::optional<Hwnd> SaverWindow::Embed(Window parent) {
  if (!Own() || !Live()) return Hwnd{0};
  // A preview whose parent names no window (or one gone by the time it is reparented) has nowhere
  // to be seen, and one inside a root window (of any screen) would cover that screen with a
  // window that no input ends: either ends at the first pump.
  XErrorTrap trap(display_);
  XWindowAttributes attributes;
  const bool usable = parent != 0 && XGetWindowAttributes(display_, parent, &attributes) != 0 &&
                      attributes.root != parent;
  if (usable) {
    // The parent's end is the preview's end: watch for its destruction.
    XSelectInput(display_, parent, kParentEvents);
    XReparentWindow(display_, window_, parent, 0, 0);
  }
  if (!usable || trap.Failed()) return std::nullopt;
  preview_parent_ = parent;
  role_ = Role::Embedded;
  return static_cast<Hwnd>(root_);
}

int32_t SaverWindow::Place(const WindowPlacement& placement) {
  // xscreensaver places and stacks its own window.
  if (!Own() || !Live()) return 1;
  const auto trap = connection_.TrapIf(MayVanish());
  if (placement.size.has_value()) {
    size_ = *placement.size;
    if (size_.width > 0 && size_.height > 0) {
      XResizeWindow(display_, window_, static_cast<unsigned>(size_.width),
                    static_cast<unsigned>(size_.height));
    }
  }
  if (placement.position.has_value()) {
    XMoveWindow(display_, window_, placement.position->first, placement.position->second);
  }
  if (placement.raise) XRaiseWindow(display_, window_);
  if (placement.show) {
    // Shown here and now: the map that waited is not needed.
    life_ = Life::Shown;
    if (size_.width > 0 && size_.height > 0) {
      XMapWindow(display_, window_);
    } else {
      XUnmapWindow(display_, window_);
    }
  }
  XFlush(display_);
  return 1;
}

bool SaverWindow::Follow(const XEvent& event) {
  bool gave_way = false;
  if (Live() && on_top_.Follow(event, gave_way)) {
    if (gave_way) {
      gave_way_ = true;
      events_->Input(SaverInput::Close);
    }
    return true;
  }
  switch (event.type) {
    case Expose:
      if (event.xexpose.window != window_) return false;
      events_->Exposed(
          PixelRect{event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
      return true;
    case MapNotify:
      if (event.xmap.window != window_) return false;
      // The full-screen saver takes the keyboard itself: nothing gives it to an override-redirect
      // window, and a window manager may keep it with the window that had it.
      if (role_ != Role::Embedded && Live()) {
        const auto trap = connection_.TrapIf(MayVanish());
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
      }
      return true;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) {
        if (Live()) {
          life_ = Life::Vanished;
          events_->Input(SaverInput::Close);
        }
        return true;
      }
      if (preview_parent_ == 0 || event.xdestroywindow.window != preview_parent_) return false;
      preview_parent_ = 0;
      if (Live()) events_->Input(SaverInput::Close);
      return true;
    case ConfigureNotify:
      FollowConfigure(event.xconfigure);
      return true;
    default:
      return false;
  }
}

void SaverWindow::FollowConfigure(const XConfigureEvent& event) {
  if (!Live()) return;
  if (preview_parent_ != 0 && event.window == preview_parent_) {
    // The preview fills its parent whatever size that takes.
    if (event.width > 0 && event.height > 0 &&
        (event.width != size_.width || event.height != size_.height)) {
      XErrorTrap trap(display_);
      XResizeWindow(display_, window_, static_cast<unsigned>(event.width),
                    static_cast<unsigned>(event.height));
      XFlush(display_);
    }
    return;
  }
  if (event.window != window_) return;
  // A move, or a configure that repeats the size, keeps the maze.
  const ClientSize now{event.width, event.height};
  if (now == size_) return;
  size_ = now;
  // A burst of these (a window being dragged larger) is one restart: the queue keeps one Resize,
  // and the core asks the last size when it restarts.
  events_->Input(SaverInput::Resize);
}

bool SaverWindow::ExplainsError(const XErrorEvent& error) const {
  // Another program destroyed the saver's own top-level window: what was sent to it before its
  // DestroyNotify arrived fails, and that DestroyNotify (read by now: it came first) ends the run
  // cleanly. Requests on a window that may vanish run in traps and never get here.
  return life_ == Life::Vanished && !MayVanish() && error.resourceid == window_;
}

void SaverWindow::Free() {
  if (gc_ != nullptr) XFreeGC(display_, gc_);
  gc_ = nullptr;
  if (Own() && Live()) XDestroyWindow(display_, window_);
  if (Live()) life_ = Life::Closed;
  if (blank_cursor_ != 0) XFreeCursor(display_, blank_cursor_);
  blank_cursor_ = 0;
}

}  // namespace quorvel
