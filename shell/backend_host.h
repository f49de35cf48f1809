// The host interface for every backend but Win32's, written once over Backend: the input queue
// and its delivery, the cursor counter, activation and close, the pump that looks at the system
// at most once a millisecond, frame pacing (the rectangles drawing changed are shown once per
// display frame, and always before a wait, a restart or the end), the waits, the dialog views'
// pump, and the Windows-shaped calls the core makes, translated into the backend's terms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/frame_pacer.h"
#include "shell/backend.h"
#include "shell/dialog_views.h"
#include "shell/host.h"
#include "shell/input_queue.h"

namespace quorvel {

class BackendHost final : public Host, private BackendEvents {
 public:
  // `seed`: the random source's first seed, until the core seeds it from the clock.
  BackendHost(Backend& backend, DialogViews& dialogs, std::string command_line, uint32_t seed);

  std::string CommandLineText() override { return command_line_; }
  int32_t GetVersionExA(OsVersionInfo& info) override;
  SaverClaim ClaimFullScreenSaver() override { return backend_.ClaimFullScreenSaver(); }
  bool AnotherInstanceRunning() override { return backend_.AnotherInstanceRunning(); }
  Hwnd FindWindowA(const char* title) override { return backend_.FindWindowTitled(title); }
  int32_t ShowCursor(bool show) override;

  void CreateSaverWindow(SaverWindowEvents& events) override;
  void ShowSaverWindow() override;
  void SetSaverTitle(const std::string& title) override { Call()->SetTitle(title); }
  void SetSaverScalePixels() override {}
  void SetSaverMaximized() override { Call()->FillScreen(); }
  Hwnd SaverWindowHandle() override { return backend_.WindowHandle(); }
  ClientSize SaverClientSize() override { return backend_.WindowSize(); }
  void AttachSurface(RasterSurface& surface) override;
  void SetAutoRedraw(bool on) override { auto_redraw_ = on; }
  void CloseSaverWindow() override;

  int32_t GetClientRect(Hwnd window, ClientRect& rect) override;
  int32_t GetWindowLongA(Hwnd window, int32_t index) override;
  int32_t SetWindowLongA(Hwnd window, int32_t index, int32_t value) override;
  Hwnd SetParent(Hwnd child, Hwnd parent) override;
  int32_t SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx, int32_t cy,
                       uint32_t flags) override;

  void ShowOptionsDialog(frmOptions& dialog) override { dialogs_.ShowOptions(dialog); }
  // Outside Windows the screen locker (or nobody) owns the password: neither service exists.
  std::optional<int32_t> VerifyScreenSavePwd(Hwnd) override { return std::nullopt; }
  bool PwdChangePasswordA(const std::string&, Hwnd) override { return false; }

  RandomSource& Random() override { return random_; }
  std::optional<uint32_t> HandedSeed() override { return handed_seed_; }
  // A further monitor's part: its maze is seeded from this instead of the clock.
  void HandSeed(uint32_t seed) { handed_seed_ = seed; }
  bool HasOpenWindows() override;
  void WaitForEvents() override;
  void WaitForInput(double max_seconds) override;
  void PumpEvents() override;
  float Timer() override { return backend_.Timer(); }
  double Monotonic() override { return backend_.Monotonic(); }

 private:
  // The backend, for one call during which it may report events: the call is counted as in
  // progress until the end of the expression that makes it. A backend reports only from within
  // ReadEvents, Wait and the window calls; a debug build fails at once on a report from anywhere
  // else (a clock, a query, a callback that fires later), which would run the core's handlers
  // where nothing expects them.
  class BackendCall {
   public:
    BackendCall(Backend& backend, int& depth) : backend_(backend), depth_(depth) { ++depth_; }
    BackendCall(const BackendCall&) = delete;
    BackendCall& operator=(const BackendCall&) = delete;
    ~BackendCall() { --depth_; }
    Backend* operator->() { return &backend_; }

   private:
    Backend& backend_;
    int& depth_;
  };
  BackendCall Call() { return BackendCall(backend_, calls_in_progress_); }

  // BackendEvents.
  void Input(SaverInput input) override;
  void Exposed(const PixelRect& rect) override;
  bool EndingInputQueued() const override { return inputs_.EndingQueued(); }
  void ShowPending() override;

  bool IsSaver(Hwnd window) const;
  FramePacer::Clock::time_point Now();
  // Nothing is queued or unread: a wait may block.
  bool NothingPending();
  void Wait(int timeout_ms);
  void DeliverInputs();
  // Takes in a reading of the clock: the pumps' pace, when the clock moved since it last did.
  void TimePumps(FramePacer::Clock::time_point now);
  // How many pumps may pass after the reading at `now` before the next one reads the clock.
  int ClockStride(FramePacer::Clock::time_point now) const;
  // Nobody sees the saver's window: shows what the steps owe, then waits without a step until
  // somebody can see it again or something is pending.
  void WaitWhileUnwatched();
  // The saver's frame is no longer shown: it is closing.
  void StopPresenting();

  Backend& backend_;
  DialogViews& dialogs_;
  std::string command_line_;
  DefaultRandom random_;
  std::optional<uint32_t> handed_seed_;
  SaverWindowEvents* events_ = nullptr;
  InputQueue inputs_;
  RasterSurface* surface_ = nullptr;
  FramePacer pacer_;
  FramePacer::Clock::time_point last_read_{};
  // The pump reads the clock once every stride_ pumps; unclocked_ counts the pumps since then.
  // The pace: per_pump_, measured from last_tick_, the reading at which the clock last moved,
  // and the pumps since; a wait or a handler restarts its timing.
  int stride_ = 1;
  int unclocked_ = 0;
  FramePacer::Clock::time_point last_tick_{};
  int pumps_since_tick_ = 0;
  FramePacer::Clock::duration per_pump_{};
  bool timing_restarts_ = true;
  int32_t cursor_counter_ = 0;
  int32_t style_ = 0;
  int32_t owner_ = 0;
  bool shown_ = false;
  bool auto_redraw_ = false;
  int calls_in_progress_ = 0;
};

// The timeout of a wait for input of `seconds`: rounded up, since a wait that ends before the
// moment it was asked for would only be asked again, and kept within a minute.
int WaitTimeoutMs(double seconds);

}  // namespace quorvel
