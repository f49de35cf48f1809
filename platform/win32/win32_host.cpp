#include "platform/win32/win32_host.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <commctrl.h>

#include "platform/win32/command_tail.h"
#include "platform/win32/part_argument.h"

namespace quorvel {
namespace {

// Named per session: a saver started by the system and one started by hand in the same log-on
// see each other.
constexpr const char* kInstanceMutexName = "QuorvelSaverInstance";
// Made only by a full-screen saver, and held for its whole run: the one process that creates it
// is the saver. Creating a named object is atomic, so of two savers started together exactly one
// creates it. Processes that a saver starts as part of itself would inherit its handle instead
// of claiming.
constexpr const char* kSaverMutexName = "QuorvelFullScreenSaver";
constexpr const char* kOwnerClass = "STATIC";
// How long the idle loop sleeps at most before it looks at the queues again.
constexpr DWORD kIdleWaitMs = 50;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kLongestWaitSeconds = 60.0;
// The pump asks the system for messages at most this often: a fast animation pumps once per step,
// far more often, and each asking is a round trip to the window system.
constexpr std::chrono::milliseconds kPollInterval{1};
// How often a full-screen saver looks whether its monitors have changed behind its back. A look
// asks the system for every monitor: a fraction of a second keeps it cheap, and still soon.
constexpr std::chrono::milliseconds kMonitorLookInterval{250};
// VerifyScreenSavePwd lets the saver end when the low word of its result is not zero.
constexpr uint32_t kVerdictLowWord = 0xFFFF;

static_assert(sizeof(OSVERSIONINFOA) == sizeof(OsVersionInfo));

bool SameMonitors(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != 0; });
}

}  // namespace

Win32Host::Win32Host(HINSTANCE instance)
    : instance_(instance), command_tail_(ArgumentsAfterProgramName(GetCommandLineA())) {
  // A part argument whose handle names no shared count is no part: the line is read as it is.
  if (std::optional<PartArgument> part = ReadPartArgument(command_tail_);
      part.has_value() && moves_.Open(part->moves)) {
    part_monitor_ = part->monitor;
    part_seed_ = part->seed;
    command_tail_ = part->rest;
  }
  // Created at start and held for the whole run, so that a later instance finds it.
  instance_mutex_ = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
  another_instance_ = instance_mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

Win32Host::~Win32Host() {
  parts_.reset();
  about_.reset();
  options_.reset();
  saver_.reset();
  if (dialog_owner_ != nullptr) DestroyWindow(dialog_owner_);
  if (instance_mutex_ != nullptr) CloseHandle(instance_mutex_);
  if (saver_mutex_ != nullptr) CloseHandle(saver_mutex_);
}

SaverClaim Win32Host::ClaimFullScreenSaver() {
  // The leader holds the claim for its parts.
  if (saver_mutex_ != nullptr || IsPart()) return SaverClaim::Claimed;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kSaverMutexName);
  // No such object can be had (another kind of object or another user's holds the name): the
  // search for the saver's window decides.
  if (mutex == nullptr) return SaverClaim::Unavailable;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return SaverClaim::HeldElsewhere;
  }
  saver_mutex_ = mutex;
  return SaverClaim::Claimed;
}

std::string Win32Host::CommandLineText() {
  return command_tail_;
}

bool Win32Host::AnotherInstanceRunning() {
  // A part's leader runs, and its window has the saver's title.
  return another_instance_ && !IsPart();
}

int32_t Win32Host::GetVersionExA(OsVersionInfo& info) {
  OSVERSIONINFOA native{};
  native.dwOSVersionInfoSize = info.dwOSVersionInfoSize;
  const BOOL ok = ::GetVersionExA(&native);
  if (ok != 0) {
    info.dwMajorVersion = native.dwMajorVersion;
    info.dwMinorVersion = native.dwMinorVersion;
    info.dwBuildNumber = native.dwBuildNumber;
    info.dwPlatformId = native.dwPlatformId;
    std::memcpy(info.szCSDVersion, native.szCSDVersion, sizeof(info.szCSDVersion));
  }
  return ok;
}

Hwnd Win32Host::FindWindowA(const char* title) {
  return ToCoreHandle(::FindWindowA(nullptr, title));
}

int32_t Win32Host::ShowCursor(bool show) {
  return ::ShowCursor(show ? TRUE : FALSE);
}

void Win32Host::CreateSaverWindow(SaverWindowEvents& events) {
  saver_ = std::make_unique<SaverWindow>(instance_, DialogOwner(), events, moves_, !IsPart());
}

void Win32Host::ShowSaverWindow() {
  assert(saver_ != nullptr);
  saver_->Show();
}

void Win32Host::SetSaverTitle(const std::string& title) {
  assert(saver_ != nullptr);
  saver_->SetTitle(title);
}

void Win32Host::SetSaverMaximized() {
  assert(saver_ != nullptr);
  if (IsPart()) {
    saver_->Cover(*part_monitor_);
  } else {
    leader_ = true;
    FollowMonitors();
  }
}

void Win32Host::FollowMonitors() {
  const std::vector<RECT> monitors = DisplayMonitors();
  monitors_ = monitors;
  saver_->Cover(monitors.front());
  if (monitors.size() == 1 && parts_ == nullptr) return;
  if (parts_ == nullptr) parts_ = std::make_unique<MonitorParts>(moves_, Timer());
  parts_->Follow(std::vector<RECT>(monitors.begin() + 1, monitors.end()));
}

void Win32Host::FollowParts() {
  if (saver_ == nullptr) return;
  // Only the leader follows the monitors: it ends or restarts a part whose monitor changed.
  // Windows says when they change; Wine does not, and moves or resizes the windows instead, so
  // the leader also looks at the list now and then, and a window off its monitor covers it again.
  bool follow = saver_->TakeDisplayChange() && leader_;
  uncovered_ = saver_->TakeUncovered() || uncovered_;
  const auto now = std::chrono::steady_clock::now();
  if (now >= next_monitor_look_ && (leader_ || IsPart())) {
    next_monitor_look_ = now + kMonitorLookInterval;
    if (leader_) {
      follow = follow || uncovered_ || !SameMonitors(DisplayMonitors(), monitors_);
    } else if (uncovered_) {
      saver_->Cover(*part_monitor_);
    }
    uncovered_ = false;
  }
  if (follow) {
    FollowMonitors();
    // A window manager may have given the keyboard to a part that has gone.
    saver_->TakeForeground();
  }
  saver_->FollowActivation();
  if (parts_ != nullptr && parts_->TakeEnded()) saver_->RecordElsewhere();
  saver_->CatchUpMoves();
}

Hwnd Win32Host::SaverWindowHandle() {
  assert(saver_ != nullptr);
  return ToCoreHandle(saver_->Handle());
}

ClientSize Win32Host::SaverClientSize() {
  assert(saver_ != nullptr);
  return saver_->Client();
}

void Win32Host::AttachSurface(RasterSurface& surface) {
  assert(saver_ != nullptr);
  saver_->AttachSurface(surface);
}

void Win32Host::SetAutoRedraw(bool on) {
  assert(saver_ != nullptr);
  saver_->SetAutoRedraw(on);
}

void Win32Host::CloseSaverWindow() {
  assert(saver_ != nullptr);
  saver_->Close();
}

int32_t Win32Host::GetClientRect(Hwnd window, ClientRect& rect) {
  RECT native{};
  const BOOL ok = ::GetClientRect(ToNativeHandle(window), &native);
  if (ok != 0) rect = ClientRect{native.left, native.top, native.right, native.bottom};
  return ok;
}

// On 64-bit Windows the parent link is pointer-wide: GetWindowLongPtr carries it, and a window
// handle fits the 32 bits of the result by the sign-extension rule.
int32_t Win32Host::GetWindowLongA(Hwnd window, int32_t index) {
  if (index == GWL_HWNDPARENT) {
    return static_cast<int32_t>(GetWindowLongPtrA(ToNativeHandle(window), GWLP_HWNDPARENT));
  }
  return ::GetWindowLongA(ToNativeHandle(window), index);
}

int32_t Win32Host::SetWindowLongA(Hwnd window, int32_t index, int32_t value) {
  if (index == GWL_HWNDPARENT) {
    const LONG_PTR parent = reinterpret_cast<LONG_PTR>(ToNativeHandle(value));
    return static_cast<int32_t>(SetWindowLongPtrA(ToNativeHandle(window), GWLP_HWNDPARENT, parent));
  }
  return ::SetWindowLongA(ToNativeHandle(window), index, value);
}

Hwnd Win32Host::SetParent(Hwnd child, Hwnd parent) {
  return ToCoreHandle(::SetParent(ToNativeHandle(child), ToNativeHandle(parent)));
}

int32_t Win32Host::SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx,
                                int32_t cy, uint32_t flags) {
  // A part's window goes above the others without taking the keyboard from the leader's: keys
  // reach the saver through one window, whose part outlives every monitor change.
  if (IsPart()) flags |= SWP_NOACTIVATE;
  return ::SetWindowPos(ToNativeHandle(window), ToNativeHandle(insert_after), x, y, cx, cy, flags);
}

HWND Win32Host::DialogOwner() {
  if (dialog_owner_ == nullptr) {
    dialog_owner_ = CreateWindowExA(0, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    instance_, nullptr);
  }
  return dialog_owner_;
}

void Win32Host::ShowOptionsDialog(frmOptions& dialog) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  options_ = std::make_unique<OptionsView>(instance_, DialogOwner(), dialog);
  options_->Show();
}

void Win32Host::RunAboutBox() {
  assert(options_ != nullptr && about_ == nullptr);
  about_ = std::make_unique<AboutView>(instance_, options_->Handle());
  EnableWindow(options_->Handle(), FALSE);
  about_->Show();
  while (about_->Open()) {
    WaitForEvents();
    PumpEvents();
  }
  // The caller takes the activation back before the box goes, so that no other program gets it.
  EnableWindow(options_->Handle(), TRUE);
  SetActiveWindow(options_->Handle());
  about_.reset();
}

void Win32Host::DeliverDialogs() {
  if (about_ != nullptr) {
    about_->Deliver();
    return;
  }
  if (options_ == nullptr) return;
  while (options_->Deliver() == DialogOutcome::ShowAbout) RunAboutBox();
}

std::optional<int32_t> Win32Host::VerifyScreenSavePwd(Hwnd window) {
  if (IsPart()) return std::nullopt;
  const std::optional<int32_t> verdict = passwords_.VerifyScreenSavePwd(ToNativeHandle(window));
  // The parts that ended for the input this check answered, or while it was asked, are not asked
  // for again: where the saver goes on, they cover their monitors anew.
  const bool refused =
      verdict.has_value() && (static_cast<uint32_t>(*verdict) & kVerdictLowWord) == 0;
  if (refused && parts_ != nullptr) {
    parts_->RestartEnded();
    saver_->TakeForeground();
  }
  return verdict;
}

bool Win32Host::PwdChangePasswordA(const std::string& provider, Hwnd parent) {
  return passwords_.PwdChangePasswordA(provider.c_str(), ToNativeHandle(parent));
}

float Win32Host::Timer() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const double seconds = now.wHour * kSecondsPerHour + now.wMinute * kSecondsPerMinute +
                         now.wSecond + now.wMilliseconds / kMillisecondsPerSecond;
  return static_cast<float>(seconds);
}

void Win32Host::PumpEvents() {
  const FramePacer::Clock::time_point now = FramePacer::Clock::now();
  if (saver_ != nullptr) {
    saver_->FinishShow();
    saver_->Present(now, false);
  }
  // Input is still handled within a millisecond of its arrival; after a wait the queue is read
  // at once, since the wait ended for a reason.
  if (poll_now_ || now - last_poll_ >= kPollInterval) {
    poll_now_ = false;
    last_poll_ = now;
    // Its parent's size is asked of the system too, so it is looked at as often as the queue.
    if (saver_ != nullptr) saver_->FollowParent();
    FollowParts();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Tab, the arrow keys, Enter and Escape move and press in the dialogs as in any dialog.
      if (about_ != nullptr && IsDialogMessageA(about_->Handle(), &msg)) continue;
      if (options_ != nullptr && IsDialogMessageA(options_->Handle(), &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The window procedures have only recorded; the core's handlers run from here, in our frame.
  if (saver_ != nullptr) saver_->Deliver();
  DeliverDialogs();
}

bool Win32Host::HasQueuedEvents() const {
  return (saver_ != nullptr && saver_->HasQueued()) ||
         (options_ != nullptr && options_->HasRecords()) ||
         (about_ != nullptr && about_->HasRecords());
}

bool Win32Host::HasOpenWindows() {
  return (saver_ != nullptr && saver_->Open()) || (options_ != nullptr && options_->Open());
}

void Win32Host::WaitFor(DWORD timeout_ms) {
  if (saver_ != nullptr) saver_->Present(FramePacer::Clock::now(), true);
  poll_now_ = true;
  if (HasQueuedEvents()) return;
  // A part that ends wakes the leader as its own input would.
  const std::vector<HANDLE> parts =
      parts_ != nullptr ? parts_->WaitHandles() : std::vector<HANDLE>{};
  MsgWaitForMultipleObjectsEx(static_cast<DWORD>(parts.size()), parts.data(), timeout_ms,
                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Win32Host::WaitForInput(double max_seconds) {
  // Rounded up: a wait that ends before the moment it was asked for would only be asked again.
  const double seconds = std::clamp(max_seconds, 0.0, kLongestWaitSeconds);
  WaitFor(static_cast<DWORD>(std::ceil(seconds * kMillisecondsPerSecond)));
}

void Win32Host::WaitForEvents() {
  WaitFor(kIdleWaitMs);
}

}  // namespace quorvel
