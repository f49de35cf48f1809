#include "platform/x11/x11_host.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/window_icon.h"
#include "platform/x11/window_owner.h"
#include "platform/x11/window_queries.h"
#include "platform/x11/windowed_window.h"
#include "shell/program_end.h"

namespace quorvel {
namespace {

constexpr uint32_t kWsPopup = 0x80000000U;  // a borderless top-level window, as created
constexpr int32_t kInitialStyle = static_cast<int32_t>(kWsPopup);
constexpr long kOwnWindowEvents =
    KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask | StructureNotifyMask;
// xscreensaver keeps the input and the cursor: only repaints and the window's end concern us.
constexpr long kForeignWindowEvents = ExposureMask | StructureNotifyMask;
constexpr long kParentEvents = StructureNotifyMask;
// The windowed mode's title, whatever the core names the saver window.
constexpr const char* kWindowedTitle = "Quorvel";
constexpr int kIdlePollMs = 100;
constexpr int kDialogPollMs = 10;  // the toolkit's own connection is not among the polled files
// The pump asks the server for events at most this often; input still reaches the saver within it.
constexpr auto kReadInterval = std::chrono::milliseconds(1);
constexpr long kSourceApplication = 1;
constexpr int kFormat32 = 32;
constexpr int kFormat8 = 8;
// _MOTIF_WM_HINTS: five longs, flags then functions, decorations, input mode, status.
constexpr int kMotifHintsLongs = 5;
constexpr long kMotifHintsDecorations = 1L << 1;

// The server went away: nothing more can be shown, and Xlib would end the program after this
// anyway. It ends here, with one line that says why in place of Xlib's own (one line or two, by
// the error), and the same status as when the Wayland compositor goes.
int ReportLostDisplay(Display*) {
  std::fputs("quorvel: the connection to the X server was lost\n", stderr);
  std::exit(EXIT_FAILURE);
}

void SetAtomProperty(Display* display, Window window, const char* property,
                     std::initializer_list<const char*> values) {
  std::vector<Atom> atoms;
  for (const char* v : values) atoms.push_back(XInternAtom(display, v, False));
  XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, kFormat32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

}  // namespace

X11Host::X11Host(Display* display, const LaunchArgs& launch, DialogViews& dialogs)
    : display_(display),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, DefaultScreen(display))),
      command_line_(launch.command_line),
      foreign_window_(launch.foreign_window),
      windowed_(launch.windowed),
      geometry_(launch.geometry),
      dialogs_(dialogs),
      random_(static_cast<uint32_t>(getpid())),
      style_(kInitialStyle),
      wm_protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      wm_delete_window_(XInternAtom(display, "WM_DELETE_WINDOW", False)),
      presenter_(display) {
  own_requests_.emplace(display_);
  XSetIOErrorHandler(ReportLostDisplay);
  // An xscreensaver hack is one of possibly several (one per monitor) and must not count as, or
  // be stopped by, a running full-screen saver; nor is the windowed mode a screen saver.
  if (!foreign_window_.has_value() && !windowed_) lock_.emplace();
}

X11Host::~X11Host() {
  // A fault of the last requests, sent after the last pump, still ends the run as a failure.
  own_requests_->Caught();
  CheckOwnRequests();
  CloseDisplay();
}

void X11Host::CloseDisplay() {
  {
    // The run is over and its status decided: a window that vanished meanwhile (a preview whose
    // parent just went) changes nothing.
    XErrorTrap teardown(display_);
    presenter_.Release();
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (OwnWindow() && !destroyed_) XDestroyWindow(display_, window_);
    if (blank_cursor_ != 0) XFreeCursor(display_, blank_cursor_);
  }
  own_requests_.reset();
  XCloseDisplay(display_);
}

std::optional<XErrorTrap> X11Host::TrapIfMayVanish() {
  if (!MayVanish()) return std::nullopt;
  return std::optional<XErrorTrap>(std::in_place, display_);
}

void X11Host::CheckOwnRequests() {
  const std::optional<XErrorEvent>& error = own_requests_->Recorded();
  if (!error.has_value()) return;
  // Another program destroyed the saver's own top-level window: what was sent to it before its
  // DestroyNotify arrived fails, and that DestroyNotify (read by now: it came first) ends the run
  // cleanly. (Requests on a window that may vanish run in traps and never get here.)
  if (vanished_ && !MayVanish() && error->resourceid == window_) {
    own_requests_->Forget();
    return;
  }
  EndOnOwnXError();
}

void X11Host::EndOnOwnXError() {
  const XErrorEvent error = *own_requests_->Recorded();
  std::fprintf(stderr, "quorvel: %s\n", DescribeXError(display_, error).c_str());
  // The saver's windows go, and with them its blank pointer, before the program ends.
  CloseDisplay();
  std::exit(EXIT_FAILURE);
}

int32_t X11Host::GetVersionExA(OsVersionInfo& info) {
  info.dwPlatformId = kVerPlatformWin32Nt;
  return 1;
}

SaverClaim X11Host::ClaimFullScreenSaver() {
  // Neither an xscreensaver hack nor the windowed mode is the user's screen saver.
  if (!lock_.has_value()) return SaverClaim::Claimed;
  return saver_lock_.Claim();
}

bool X11Host::AnotherInstanceRunning() {
  // Errs towards "yes" when the lock cannot tell: the search for the saver's window decides.
  return lock_.has_value() && lock_->AnotherMayRun();
}

Hwnd X11Host::FindWindowA(const char* title) {
  return static_cast<Hwnd>(FindTopLevelByTitle(display_, root_, title));
}

int32_t X11Host::ShowCursor(bool show) {
  cursor_counter_ += show ? 1 : -1;
  ApplyCursor();
  return cursor_counter_;
}

void X11Host::ApplyCursor() {
  if (!OwnWindow() || destroyed_) return;
  const auto trap = TrapIfMayVanish();
  // A window among others keeps the pointer visible.
  if (cursor_counter_ < 0 && !windowed_) {
    XDefineCursor(display_, window_, blank_cursor_);
  } else {
    XUndefineCursor(display_, window_);
  }
  XFlush(display_);
}

void X11Host::CreateSaverWindow(SaverWindowEvents& events) {
  assert(window_ == 0 && "the saver window is created once");
  events_ = &events;
  if (foreign_window_.has_value()) {
    AdoptForeignWindow();
  } else {
    CreateOwnWindow();
    gc_ = XCreateGC(display_, window_, 0, nullptr);
  }
  XFlush(display_);
}

void X11Host::AdoptForeignWindow() {
  window_ = *foreign_window_ == 0 ? root_ : static_cast<Window>(*foreign_window_);
  presenter_.WindowMayVanish();
  {
    XErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window_, &attributes) != 0) {
      visual_ = attributes.visual;
      depth_ = attributes.depth;
      size_ = {attributes.width, attributes.height};
      XSelectInput(display_, window_, kForeignWindowEvents);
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
  inputs_.push_back(Input::Close);
}

void X11Host::CreateOwnWindow() {
  visual_ = DefaultVisual(display_, screen_);
  depth_ = DefaultDepth(display_, screen_);
  // The root window spans every monitor of the screen, so a window of its size leaves none of
  // them showing the desktop.
  size_ = windowed_ ? WindowedSize(display_, screen_, geometry_)
                    : ClientSize{DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  const std::optional<XPoint> place =
      windowed_ ? WindowedPosition(display_, screen_, geometry_) : std::nullopt;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display_, screen_);
  attributes.event_mask = kOwnWindowEvents;
  window_ = XCreateWindow(display_, root_, place ? place->x : 0, place ? place->y : 0,
                          static_cast<unsigned>(size_.width), static_cast<unsigned>(size_.height),
                          0, depth_, InputOutput, visual_, CWBackPixel | CWEventMask, &attributes);
  Atom protocols[] = {wm_delete_window_};
  XSetWMProtocols(display_, window_, protocols, 1);
  SetWindowIcon(display_, window_);
  SetWindowOwner(display_, window_);
  XClassHint class_hint{const_cast<char*>("quorvel"), const_cast<char*>("Quorvel")};
  XSetClassHint(display_, window_, &class_hint);
  if (windowed_) {
    SetWindowedHints(display_, window_, size_, place);
  } else {
    const long motif[kMotifHintsLongs] = {kMotifHintsDecorations, 0, 0, 0, 0};
    const Atom motif_atom = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display_, window_, motif_atom, motif_atom, kFormat32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), kMotifHintsLongs);
    WatchScreenChanges();
  }

  char no_bits[1] = {0};
  const Pixmap empty = XCreateBitmapFromData(display_, window_, no_bits, 1, 1);
  XColor black{};
  blank_cursor_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display_, empty);
  ApplyCursor();
}

void X11Host::ShowSaverWindow() {
  activation_pending_ = true;
  // Mapped from the first pump, after Main has returned: by then a preview has been reparented,
  // and a window manager never sees a full-screen window that is about to become a child.
  map_pending_ = OwnWindow();
}

void X11Host::SetSaverTitle(const std::string& title) {
  // xscreensaver's window keeps its own name.
  if (!OwnWindow()) return;
  const std::string shown = windowed_ ? kWindowedTitle : title;
  const auto trap = TrapIfMayVanish();
  XStoreName(display_, window_, shown.c_str());
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                  XInternAtom(display_, "UTF8_STRING", False), kFormat8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(shown.data()),
                  static_cast<int>(shown.size()));
  XFlush(display_);
}

void X11Host::SetSaverMaximized() {
  if (!OwnWindow() || embedded_ || windowed_) return;
  size_ = {DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(size_.width),
                    static_cast<unsigned>(size_.height));
}

void X11Host::MapIfPending() {
  if (!map_pending_) return;
  map_pending_ = false;
  // An X window cannot be 0 x 0: a preview sized from a parent that does not exist stays unmapped,
  // which shows exactly what such a window would.
  if (destroyed_ || size_.width <= 0 || size_.height <= 0 || embedded_) return;
  if (windowed_) {
    XMapRaised(display_, window_);
    XFlush(display_);
    return;
  }
  const bool managed = WindowManagerRunning(display_, root_);
  if (managed) {
    SetAtomProperty(display_, window_, "_NET_WM_STATE",
                    {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE",
                     "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  } else {
    // Without a manager nothing would keep the window above others or out of task bars.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
  }
  XMapRaised(display_, window_);
  if (managed) {
    if (const auto edges = FullScreenMonitors(display_)) {
      XEvent message{};
      message.xclient.type = ClientMessage;
      message.xclient.window = window_;
      message.xclient.message_type = XInternAtom(display_, "_NET_WM_FULLSCREEN_MONITORS", False);
      message.xclient.format = kFormat32;
      message.xclient.data.l[0] = edges->top;
      message.xclient.data.l[1] = edges->bottom;
      message.xclient.data.l[2] = edges->left;
      message.xclient.data.l[3] = edges->right;
      message.xclient.data.l[4] = kSourceApplication;
      XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
                 &message);
    }
  }
  XFlush(display_);
}

void X11Host::AttachSurface(RasterSurface& surface) {
  presenter_.Attach(surface, window_, visual_, depth_, gc_);
  if (destroyed_) presenter_.Stop();
}

void X11Host::Repaint(const PixelRect& rect) {
  if (!auto_redraw_ || destroyed_) return;
  presenter_.Repaint(rect);
}

void X11Host::CloseSaverWindow() {
  closed_ = true;
  if (!destroyed_) presenter_.ShowPending();
  presenter_.Stop();
  if (OwnWindow() && !destroyed_) {
    const auto trap = TrapIfMayVanish();
    XDestroyWindow(display_, window_);
    destroyed_ = true;
    XFlush(display_);
  }
}

int32_t X11Host::GetClientRect(Hwnd window, ClientRect& rect) {
  if (window <= 0) return 0;
  // Any window, named by its id: it may not exist, or vanish meanwhile.
  XErrorTrap trap(display_);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, static_cast<Window>(window), &attributes) == 0) return 0;
  rect = ClientRect{0, 0, attributes.width, attributes.height};
  return 1;
}

int32_t X11Host::GetWindowLongA(Hwnd window, int32_t index) {
  if (!IsSaver(window)) return 0;
  if (index == GWL_STYLE) return style_;
  if (index == GWL_HWNDPARENT) return owner_;
  return 0;
}

int32_t X11Host::SetWindowLongA(Hwnd window, int32_t index, int32_t value) {
  if (!IsSaver(window)) return 0;
  int32_t& slot = index == GWL_STYLE ? style_ : owner_;
  if (index != GWL_STYLE && index != GWL_HWNDPARENT) return 0;
  const int32_t previous = slot;
  slot = value;
  return previous;
}

Hwnd X11Host::SetParent(Hwnd child, Hwnd parent) {
  if (!IsSaver(child) || !OwnWindow() || destroyed_) return 0;
  const auto parent_window = static_cast<Window>(parent);
  // A preview whose parent names no window (or one gone by the time it is reparented) has nowhere
  // to be seen, and one inside a root window (of any screen) would cover that screen with a
  // window that no input ends: either ends at the first pump.
  XErrorTrap trap(display_);
  XWindowAttributes attributes;
  const bool usable = parent > 0 &&
                      XGetWindowAttributes(display_, parent_window, &attributes) != 0 &&
                      attributes.root != parent_window;
  if (usable) {
    // The parent's end is the preview's end: watch for its destruction.
    XSelectInput(display_, parent_window, kParentEvents);
    XReparentWindow(display_, window_, parent_window, 0, 0);
  }
  if (!usable || trap.Failed()) {
    inputs_.push_back(Input::Close);
    return 0;
  }
  preview_parent_ = parent_window;
  embedded_ = true;
  presenter_.WindowMayVanish();
  return static_cast<Hwnd>(root_);
}

int32_t X11Host::SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx,
                              int32_t cy, uint32_t flags) {
  if (!IsSaver(window)) return 0;
  // xscreensaver places and stacks its own window.
  if (!OwnWindow() || destroyed_) return 1;
  const auto trap = TrapIfMayVanish();
  if ((flags & SWP_NOSIZE) == 0) {
    size_ = {std::max(cx, 0), std::max(cy, 0)};
    if (size_.width > 0 && size_.height > 0) {
      XResizeWindow(display_, window_, static_cast<unsigned>(cx), static_cast<unsigned>(cy));
    }
  }
  if ((flags & SWP_NOMOVE) == 0) XMoveWindow(display_, window_, x, y);
  if ((flags & SWP_NOZORDER) == 0 && insert_after == HWND_TOPMOST) XRaiseWindow(display_, window_);
  if ((flags & SWP_SHOWWINDOW) != 0) {
    map_pending_ = false;
    if (size_.width > 0 && size_.height > 0) {
      XMapWindow(display_, window_);
    } else {
      XUnmapWindow(display_, window_);
    }
  }
  XFlush(display_);
  return 1;
}

bool X11Host::HasOpenWindows() {
  return (window_ != 0 && !closed_) || dialogs_.Active();
}

bool X11Host::NothingPending() {
  // XPending also sends what is buffered, so the server has every request before the wait.
  return inputs_.empty() && !activation_pending_ && !map_pending_ && XPending(display_) == 0 &&
         !own_requests_->Recorded().has_value();
}

void X11Host::PollFor(int timeout_ms) {
  pollfd fds[] = {{ConnectionNumber(display_), POLLIN, 0}, {signals_.Descriptor(), POLLIN, 0}};
  poll(fds, signals_.Descriptor() >= 0 ? 2 : 1, timeout_ms);
}

void X11Host::WaitForEvents() {
  presenter_.ShowPending();
  if (!NothingPending()) return;
  PollFor(dialogs_.Active() ? kDialogPollMs : kIdlePollMs);
}

void X11Host::WaitForInput(double max_seconds) {
  presenter_.ShowPending();
  if (!NothingPending()) return;
  const int timeout_ms = WaitTimeoutMs(max_seconds);
  PollFor(dialogs_.Active() ? std::min(timeout_ms, kDialogPollMs) : timeout_ms);
}

void X11Host::PumpEvents() {
  // A clock read, no system call: the generators pump after every step, a few microseconds apart.
  const auto now = FramePacer::Clock::now();
  presenter_.ShowIfDue(now);
  if (now - last_read_ >= kReadInterval) {
    last_read_ = now;
    ReadXEvents();
    ReadSignals();
    dialogs_.Iterate();
  } else {
    ReadQueuedXEvents();
  }
  CheckOwnRequests();
  MapIfPending();
  DeliverInputs();
  dialogs_.Deliver();
  if (activation_pending_ && events_ != nullptr) {
    activation_pending_ = false;
    // A window whose close has begun is never activated: the cycle would never return.
    if (!closed_) events_->Activate();
  }
}

void X11Host::ReadXEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Record(event);
  }
}

void X11Host::ReadQueuedXEvents() {
  while (XEventsQueued(display_, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Record(event);
  }
}

void X11Host::ReadSignals() {
  for (int n = signals_.Drain(); n > 0; --n) inputs_.push_back(Input::Close);
}

void X11Host::Record(XEvent& event) {
  const bool own = OwnWindow();
  if (windowed_ && RecordWindowedInput(event)) return;
  switch (event.type) {
    case KeyPress:
      if (own && event.xkey.window == window_) inputs_.push_back(Input::KeyDown);
      break;
    case ButtonPress:
      if (own && event.xbutton.window == window_) inputs_.push_back(Input::Click);
      break;
    case MotionNotify:
      if (own && event.xmotion.window == window_) inputs_.push_back(Input::MouseMove);
      break;
    case Expose:
      if (event.xexpose.window == window_) {
        Repaint(
            PixelRect{event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
      }
      break;
    case MapNotify:
      // The full-screen saver takes the keyboard itself: nothing gives it to an override-redirect
      // window, and a window manager may keep it with the window that had it.
      if (event.xmap.window == window_ && !embedded_) {
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
      }
      break;
    case ClientMessage:
      if (event.xclient.window == window_ && event.xclient.message_type == wm_protocols_ &&
          static_cast<Atom>(event.xclient.data.l[0]) == wm_delete_window_) {
        inputs_.push_back(Input::Close);
      }
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) {
        vanished_ = !destroyed_;
        destroyed_ = true;
        if (!closed_) inputs_.push_back(Input::Close);
      } else if (preview_parent_ != 0 && event.xdestroywindow.window == preview_parent_) {
        preview_parent_ = 0;
        if (!closed_) inputs_.push_back(Input::Close);
      }
      break;
    case ConfigureNotify:
      FollowConfigure(event.xconfigure);
      break;
    default:
      if (randr_event_base_ >= 0 && event.type == randr_event_base_ + RRScreenChangeNotify) {
        FollowScreenChange(event);
      }
      break;
  }
}

void X11Host::DeliverInputs() {
  while (!inputs_.empty()) {
    const Input input = inputs_.front();
    inputs_.pop_front();
    if (input == Input::Close) {
      // A close before any saver window exists (a signal during start-up) still ends cleanly.
      if (events_ == nullptr) EndProgram();
      closed_ = true;
      if (!destroyed_) presenter_.ShowPending();
      presenter_.Stop();
      events_->QueryUnload();
    }
    if (events_ == nullptr || closed_) continue;
    quorvel::Deliver(*events_, input);
  }
}

void X11Host::WatchScreenChanges() {
  int error_base = 0;
  if (XRRQueryExtension(display_, &randr_event_base_, &error_base) == 0) {
    randr_event_base_ = -1;
    return;
  }
  XRRSelectInput(display_, root_, RRScreenChangeNotifyMask);
}

void X11Host::FollowScreenChange(XEvent& event) {
  // Monitors came or went: the full-screen window covers the screen's new extent, and the
  // ConfigureNotify that follows starts the new maze.
  XRRUpdateConfiguration(&event);
  if (!OwnWindow() || destroyed_ || embedded_ || windowed_) return;
  XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(DisplayWidth(display_, screen_)),
                    static_cast<unsigned>(DisplayHeight(display_, screen_)));
  XFlush(display_);
}

void X11Host::FollowConfigure(const XConfigureEvent& event) {
  if (destroyed_ || closed_) return;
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
  const ClientSize now{event.width, event.height};
  if (now == size_) return;
  size_ = now;
  RecordResize();
}

void X11Host::RecordResize() {
  // A burst of configure events (a window being dragged larger) needs one new maze, of the last
  // size: SaverClientSize reports it when the core asks.
  if (std::find(inputs_.begin(), inputs_.end(), Input::Resize) != inputs_.end()) return;
  inputs_.push_back(Input::Resize);
}

bool X11Host::RecordWindowedInput(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
      if (event.xkey.window == window_ && IsWindowedCloseKey(event.xkey)) {
        inputs_.push_back(Input::Close);
      }
      return true;
    case ButtonPress:
    case MotionNotify:
    case MapNotify:
      // Neither the mouse nor other keys end a window among others, nor does it take the focus.
      return true;
    default:
      return false;
  }
}

float X11Host::Timer() {
  return LocalSecondsSinceMidnight();
}

}  // namespace quorvel
