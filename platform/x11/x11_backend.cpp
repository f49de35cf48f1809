#include "platform/x11/x11_backend.h"

#include <unistd.h>

#include "engine/pacing.h"
#include "platform/linux/host_services.h"
#include "platform/linux/saver_parts.h"
#include "platform/x11/dpms_power.h"
#include "platform/x11/input_grab.h"
#include "platform/x11/monitors.h"
#include "platform/x11/window_queries.h"

namespace quorvel {
namespace {

pid_t LeaderOf(const X11Part& part) {
  return part.leader != 0 ? part.leader : getpid();
}

}  // namespace

X11Backend::X11Backend(Display* display, const LaunchArgs& launch, const X11Part& part)
    : connection_(display),
      display_(display),
      input_(display),
      window_(connection_, launch, part.monitor, LeaderOf(part)),
      presenter_(display),
      saver_lock_(X11SaverDisplay(XDisplayString(display))),
      part_(part),
      power_([display] { return QueryDpmsPower(display); }) {
  // An xscreensaver hack is one of possibly several (one per monitor) and must not count as, or
  // be stopped by, a running full-screen saver; nor is the windowed mode a screen saver. Of a
  // saver in parts, the leader alone counts: the others are the same saver.
  const bool other_part = part_.claim.has_value() && part_.parts == nullptr;
  if (window_.Kind() == WindowKind::FullScreen && !other_part) lock_.emplace();
  if (part_.parts != nullptr) connection_.FollowParts(*part_.parts);
  if (part_.parts != nullptr && window_.Kind() == WindowKind::FullScreen) {
    backdrop_.emplace(display_, LeaderOf(part_));
  }
}

X11Backend::~X11Backend() {
  // A fault of the last requests, sent after the last pump, still ends the run as a failure.
  connection_.CompleteOwnRequests();
  CheckOwnRequests();
  // The run is over and its status decided: a window that vanished meanwhile (a preview whose
  // parent just went) changes nothing.
  XErrorTrap teardown(display_);
  FreeResources();
}

void X11Backend::FreeResources() {
  // What is on screen goes first, with the hold on the input, and the parts are asked to end
  // with it; the shared frame is detached after.
  window_.Free();
  if (backdrop_.has_value()) backdrop_->Free();
  if (part_.grab != nullptr) part_.grab->Free();
  if (part_.parts != nullptr) part_.parts->AskAllToEnd();
  XFlush(display_);
  presenter_.Release();
}

void X11Backend::CheckOwnRequests() {
  const std::optional<XErrorEvent>& error = connection_.OwnError();
  if (!error.has_value()) return;
  if (window_.ExplainsError(*error)) {
    connection_.ForgetOwnError();
    return;
  }
  connection_.EndOnOwnError([this] { FreeResources(); });
}

void X11Backend::ReadEvents(BackendEvents& events, bool ask_system) {
  // XPending asks the server (a system call). QLength only looks at what Xlib has read, as
  // XEventsQueued(QueuedAlready) would, without taking the display's lock: the pump peeks after
  // every animation step, and the lock is all that such a peek would cost.
  const auto more = [&] { return ask_system ? XPending(display_) > 0 : QLength(display_) > 0; };
  while (more()) {
    XEvent event;
    XNextEvent(display_, &event);
    Record(event, events);
  }
  if (ask_system) {
    for (int n = connection_.DrainSignals(); n > 0; --n) events.Input(SaverInput::Close);
  }
  CheckOwnRequests();
  // By now a preview has been reparented, and a window manager never sees a full-screen window
  // that is about to become a child.
  window_.MapIfPending();
}

void X11Backend::Record(XEvent& event, BackendEvents& events) {
  const bool grabbed = part_.grab != nullptr && part_.grab->Held();
  const XInput input = input_.Read(event, window_.Id(), window_.Kind(),
                                   grabbed ? part_.grab->EventWindow() : window_.Id());
  if (input.taken) {
    if (!input.input.has_value()) return;
    if (*input.input == SaverInput::MouseMove && part_.moves != nullptr) {
      // The moves of every part count: this part's core is given all that came since its last.
      for (int n = part_.moves->Record(); n > 0; --n) events.Input(SaverInput::MouseMove);
      return;
    }
    events.Input(*input.input);
    return;
  }
  bool gave_way = false;
  const bool backdrop = backdrop_.has_value() && backdrop_->Follow(event, gave_way);
  if (gave_way) events.Input(SaverInput::Close);
  const bool window = window_.Follow(event);
  // A locker's window covers the saver: it gets the input at once, before the saver has ended.
  if ((gave_way || window_.GaveWay()) && part_.grab != nullptr) part_.grab->Release();
  if (backdrop || window) return;
  if (screen_.Take(event)) FollowMonitors();
}

void X11Backend::FollowMonitors() {
  if (part_.grab != nullptr) part_.grab->Renew();
  if (backdrop_.has_value()) backdrop_->Show(SaverMonitorsOf(display_));
  if (!part_.monitor.has_value()) {
    window_.FollowScreenChange(std::nullopt);
    return;
  }
  // Another part stays on its monitor: when that monitor changed, the leader restarts the part.
  if (part_.parts == nullptr) return;
  const std::vector<PixelRect> monitors = SaverMonitorsOf(display_);
  window_.FollowScreenChange(monitors.front());
  std::vector<std::string> others;
  for (std::size_t i = 1; i < monitors.size(); ++i) others.push_back(MonitorText(monitors[i]));
  part_.parts->Follow(others);
}

bool X11Backend::HasUnread() {
  return window_.MapPending() || connection_.HasUnread();
}

void X11Backend::MakeWindow(BackendEvents& events) {
  window_.Create(events, input_.DeleteWindowAtom());
  if (window_.Kind() == WindowKind::FullScreen) screen_.Watch(display_, connection_.Root());
  if (backdrop_.has_value()) backdrop_->Show(SaverMonitorsOf(display_));
}

void X11Backend::DestroyWindow() {
  // The windows leave the screen first: the other monitors' parts are asked to leave theirs, and
  // this one is destroyed and flushed meanwhile. The frame, the grid and the connection are given
  // back after, while the parts end too, so a large screen's exit is no slower to see than a
  // small one's.
  if (part_.parts != nullptr) part_.parts->AskAllToEnd();
  window_.Destroy();
}

std::optional<ClientSize> X11Backend::ClientSizeOf(Hwnd window) {
  if (window <= 0) return std::nullopt;
  // Any window, named by its id: it may not exist, or vanish meanwhile.
  return ClientSizeOfWindow(display_, static_cast<Window>(window));
}

std::optional<Hwnd> X11Backend::Embed(Hwnd parent) {
  if (parent <= 0) return std::nullopt;
  return window_.Embed(static_cast<Window>(parent));
}

void X11Backend::CreateFramebuffer(RasterSurface& surface) {
  presenter_.Attach(surface, window_.Id(), window_.WindowVisual(), window_.Depth(), window_.Gc());
}

void X11Backend::Present(const DirtyRects& rects, bool /*before_wait*/) {
  // Every rectangle goes to the server as it comes: nothing is held back.
  if (!window_.Live()) return;
  presenter_.Present(rects, window_.MayVanish());
}

SaverClaim X11Backend::ClaimFullScreenSaver() {
  // The leader claimed for every part before they started.
  if (part_.claim.has_value()) return *part_.claim;
  if (!lock_.has_value()) return SaverClaim::Claimed;
  return saver_lock_.Claim();
}

bool X11Backend::AnotherInstanceRunning() {
  // Errs towards "yes" when the lock cannot tell: the search for the saver's window decides.
  return lock_.has_value() && lock_->AnotherMayRun();
}

Hwnd X11Backend::FindWindowTitled(const char* title) {
  // The windows of the leader's own parts are this saver's, not another one's.
  const auto ours = [this](pid_t owner) {
    return part_.parts != nullptr && part_.parts->Owns(owner);
  };
  return static_cast<Hwnd>(FindTopLevelByTitle(display_, connection_.Root(), title, ours));
}

bool X11Backend::Unwatched() {
  return window_.Kind() == WindowKind::FullScreen && window_.Id() != 0 &&
         power_.Off(MonitorPowerWatch::Clock::now());
}

float X11Backend::Timer() {
  return LocalSecondsSinceMidnight();
}

double X11Backend::Monotonic() {
  return SteadySeconds();
}

}  // namespace quorvel
