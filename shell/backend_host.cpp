#include "shell/backend_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/program_end.h"

namespace quorvel {
namespace {

constexpr int32_t kWsPopup = static_cast<int32_t>(0x80000000U);  // a borderless top-level window
constexpr int kIdleWaitMs = 100;
// The toolkit's own connection is not among what a backend waits on: a dialog is looked at this
// often, unless its input wakes the backend's wait anyway.
constexpr int kDialogWaitMs = 10;
// The pump asks the system for news at most this often; input still reaches the saver within it.
constexpr auto kReadInterval = std::chrono::milliseconds(1);
// The clock is the dearest part of a pump with nothing to do. Pumps microseconds apart read it
// only every few pumps: as many as took about kClockSpan at the pace the clock last measured,
// at most kMostStride, and never past the moment the next read of the system or the next frame
// is due, so both happen at the pump they would have happened at anyway. Only steps that
// suddenly run much slower than the ones before (or a first change after a still spell) are seen
// a few pumps late; a wait and a handler, which may take any time, end the stride and are no
// part of the pace. The pace is measured between readings at which the clock moved: a clock
// coarser than the pumps (a browser's is coarsened to tens of microseconds) shows no time between
// most readings, and pumps timed by those would each read it again.
constexpr auto kClockSpan = std::chrono::microseconds(50);
constexpr int kMostStride = 256;
constexpr double kLongestWaitSeconds = 60.0;
constexpr double kMsPerSecond = 1000.0;
#ifdef NDEBUG
constexpr bool kCheckReports = true;
#else
constexpr bool kCheckReports = true;
#endif

const char* NameOf(SaverInput input) {
  switch (input) {
    case SaverInput::Activate:
      return "Activate";
    case SaverInput::Click:
      return "Click";
    case SaverInput::KeyDown:
      return "KeyDown";
    case SaverInput::MouseMove:
      return "MouseMove";
    case SaverInput::Close:
      return "Close";
    case SaverInput::Resize:
      return "Resize";
  }
  return "?";
}

// A backend broke the rule on events: a bug of the backend's, never the user's doing.
[[noreturn]] void ReportedOutsideACall(const std::string& event) {
  std::fprintf(stderr,
               "BackendHost: the backend reported %s outside ReadEvents, Wait and the window "
               "calls; a backend reports events only while the host is calling it\n",
               event.c_str());
  std::abort();
}

}  // namespace

int WaitTimeoutMs(double seconds) {
  return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, kLongestWaitSeconds) * kMsPerSecond));
}

BackendHost::BackendHost(Backend& backend, DialogViews& dialogs, std::string command_line,
                         uint32_t seed)
    : backend_(backend),
      dialogs_(dialogs),
      command_line_(std::move(command_line)),
      random_(seed),
      pacer_(FramePacer::kDefaultFrame, backend.MostRectsPerFrame()),
      style_(kWsPopup) {}

int32_t BackendHost::GetVersionExA(OsVersionInfo& info) {
  // No platform here has a screen-saver password of its own: the saver ends on input as on the
  // NT family.
  info.dwPlatformId = kVerPlatformWin32Nt;
  return 1;
}

int32_t BackendHost::ShowCursor(bool show) {
  cursor_counter_ += show ? 1 : -1;
  // A window among others keeps the user's pointer; a given window's pointer is its owner's.
  if (backend_.Kind() == WindowKind::FullScreen) Call()->SetPointerHidden(cursor_counter_ < 0);
  return cursor_counter_;
}

void BackendHost::CreateSaverWindow(SaverWindowEvents& events) {
  events_ = &events;
  Call()->MakeWindow(*this);
}

void BackendHost::ShowSaverWindow() {
  shown_ = true;
  // Delivered from the first pump, after Main has returned, in order with what arrives by then.
  inputs_.Push(SaverInput::Activate);
  Call()->ShowWindow();
}

void BackendHost::AttachSurface(RasterSurface& surface) {
  surface_ = &surface;
  pacer_.Reset();
  pacer_.SetArea(surface.Width(), surface.Height());
  Call()->CreateFramebuffer(surface);
  surface.SetPresenter(inputs_.Closed() ? nullptr : &pacer_);
  pacer_.Changed(PixelRect{0, 0, surface.Width(), surface.Height()});
}

void BackendHost::CloseSaverWindow() {
  inputs_.Close();
  StopPresenting();
  Call()->DestroyWindow();
}

void BackendHost::StopPresenting() {
  ShowPending();
  if (surface_ != nullptr) surface_->SetPresenter(nullptr);
  surface_ = nullptr;
  pacer_.Reset();
}

void BackendHost::Input(SaverInput input) {
  if (kCheckReports && calls_in_progress_ == 0) {
    ReportedOutsideACall(std::string("Input(") + NameOf(input) + ")");
  }
  inputs_.Push(input);
}

void BackendHost::Exposed(const PixelRect& rect) {
  if (kCheckReports && calls_in_progress_ == 0) {
    ReportedOutsideACall("Exposed(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
                         ", " + std::to_string(rect.width) + ", " + std::to_string(rect.height) +
                         ")");
  }
  if (!auto_redraw_ || surface_ == nullptr) return;
  Call()->Present(DirtyRects{{rect}}, false);
}

void BackendHost::ShowPending() {
  if (surface_ == nullptr) return;
  Call()->Present(pacer_.Take(Now()), true);
}

bool BackendHost::IsSaver(Hwnd window) const {
  return window != 0 && window == backend_.WindowHandle();
}

int32_t BackendHost::GetClientRect(Hwnd window, ClientRect& rect) {
  const std::optional<ClientSize> size = Call()->ClientSizeOf(window);
  if (!size.has_value()) return 0;
  rect = ClientRect{0, 0, size->width, size->height};
  return 1;
}

int32_t BackendHost::GetWindowLongA(Hwnd window, int32_t index) {
  if (!IsSaver(window)) return 0;
  if (index == GWL_STYLE) return style_;
  if (index == GWL_HWNDPARENT) return owner_;
  return 0;
}

int32_t BackendHost::SetWindowLongA(Hwnd window, int32_t index, int32_t value) {
  // The style and the owner are only remembered: the window system's own terms (Embed, Place)
  // carry what they mean.
  if (!IsSaver(window) || (index != GWL_STYLE && index != GWL_HWNDPARENT)) return 0;
  int32_t& slot = index == GWL_STYLE ? style_ : owner_;
  const int32_t previous = slot;
  slot = value;
  return previous;
}

Hwnd BackendHost::SetParent(Hwnd child, Hwnd parent) {
  if (!IsSaver(child)) return 0;
  const std::optional<Hwnd> previous = Call()->Embed(parent);
  if (previous.has_value()) return *previous;
  // Nowhere to be seen: the preview ends at the first pump.
  inputs_.Push(SaverInput::Close);
  return 0;
}

int32_t BackendHost::SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx,
                                  int32_t cy, uint32_t flags) {
  if (!IsSaver(window)) return 0;
  WindowPlacement placement;
  if ((flags & SWP_NOSIZE) == 0) placement.size = ClientSize{std::max(cx, 0), std::max(cy, 0)};
  if ((flags & SWP_NOMOVE) == 0) placement.position = std::pair<int32_t, int32_t>{x, y};
  placement.raise = (flags & SWP_NOZORDER) == 0 && insert_after == HWND_TOPMOST;
  placement.show = (flags & SWP_SHOWWINDOW) != 0;
  return Call()->Place(placement);
}

bool BackendHost::HasOpenWindows() {
  return (events_ != nullptr && !inputs_.Closed()) || dialogs_.Active();
}

FramePacer::Clock::time_point BackendHost::Now() {
  return FramePacer::Clock::time_point(std::chrono::duration_cast<FramePacer::Clock::duration>(
      std::chrono::duration<double>(backend_.Monotonic())));
}

bool BackendHost::NothingPending() {
  return inputs_.Empty() && !backend_.HasUnread();
}

void BackendHost::Wait(int timeout_ms) {
  // Everything drawn is on screen before the program waits: through a pause the screen shows the
  // finished picture, not the last frame before it.
  ShowPending();
  stride_ = 1;
  timing_restarts_ = true;
  if (!NothingPending()) return;
  const bool look_at_dialogs = dialogs_.Active() && !dialogs_.InputWakesWaits();
  Call()->Wait(look_at_dialogs ? std::min(timeout_ms, kDialogWaitMs) : timeout_ms);
}

void BackendHost::WaitForEvents() {
  Wait(kIdleWaitMs);
}

void BackendHost::WaitForInput(double max_seconds) {
  Wait(WaitTimeoutMs(max_seconds));
}

int BackendHost::ClockStride(FramePacer::Clock::time_point now) const {
  // Pumps not timed yet, or slower than the whole span: each reads the clock.
  if (per_pump_ <= FramePacer::Clock::duration::zero()) return 1;
  // Near the next read of the system or the next frame every pump looks again.
  auto span = std::min<FramePacer::Clock::duration>(kClockSpan, last_read_ + kReadInterval - now);
  if (pacer_.Pending()) span = std::min(span, pacer_.DueAt() - now);
  return static_cast<int>(std::clamp<int64_t>(span / per_pump_, 1, kMostStride));
}

void BackendHost::TimePumps(FramePacer::Clock::time_point now) {
  pumps_since_tick_ += unclocked_;
  unclocked_ = 0;
  if (timing_restarts_) {
    // A wait or a handler came in between: the pumps go on at the pace measured before it.
    timing_restarts_ = false;
    last_tick_ = now;
    pumps_since_tick_ = 0;
    return;
  }
  if (now == last_tick_) return;
  per_pump_ = (now - last_tick_) / std::max(pumps_since_tick_, 1);
  last_tick_ = now;
  pumps_since_tick_ = 0;
}

void BackendHost::PumpEvents() {
  if (++unclocked_ < stride_) {
    Call()->ReadEvents(*this, false);
  } else {
    // One clock reading serves the whole pump: the engine pumps once per step, microseconds
    // apart.
    const auto now = Now();
    if (surface_ != nullptr && pacer_.Due(now)) Call()->Present(pacer_.Take(now), false);
    if (now - last_read_ >= kReadInterval) {
      last_read_ = now;
      Call()->ReadEvents(*this, true);
      if (surface_ != nullptr && NothingPending() && Call()->Unwatched()) WaitWhileUnwatched();
      dialogs_.Iterate();
    } else {
      Call()->ReadEvents(*this, false);
    }
    TimePumps(now);
    stride_ = ClockStride(now);
  }
  // Most pumps find nothing: delivering starts only when something is queued.
  if (!inputs_.Empty()) {
    stride_ = 1;
    timing_restarts_ = true;
    DeliverInputs();
  }
  dialogs_.Deliver();
}

void BackendHost::WaitWhileUnwatched() {
  ShowPending();
  // The steps go on where they stopped: the pacing forgives a wait that ended late.
  while (NothingPending() && Call()->Unwatched()) Call()->Wait(backend_.UnwatchedWaitMs());
  stride_ = 1;
  last_read_ = Now();
}

void BackendHost::DeliverInputs() {
  if (events_ == nullptr) {
    // A close before any saver window exists (a signal during start-up) still ends cleanly;
    // anything else has no window to reach, and kept queued it would keep every wait awake.
    if (inputs_.CloseQueued()) EndProgram();
    inputs_.Clear();
    return;
  }
  // A close always ends the program (QueryUnload never returns): the window leaves the screen
  // before the core hears of it, so nothing is left on screen while the program gives its frame
  // and its maze back.
  inputs_.Deliver(*events_, [this] {
    StopPresenting();
    backend_.DestroyWindow();
  });
}

}  // namespace quorvel
