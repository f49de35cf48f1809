// The host interface on the Win32 API: the real calls of the startup and the preview embedding,
// the saver window, the password services, the cursor, the clock, and the pump that drains the
// message queue before it hands recorded events to the core.
//
// The full-screen saver is one process per monitor. The first (the leader) holds the saver claim,
// covers the primary monitor and starts a part for every other one (MonitorParts); a part is
// this program started with a hidden argument naming its monitor and the shared move count, and
// covers that monitor alone. Input on a part ends it; the leader, waiting on the parts' process
// handles beside its messages, takes that end as a key press of its own, so the saver ends as
// one, and on the older Windows family the password is asked once, by the leader only.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "engine/pacing.h"
#include "shell/host.h"

#include "platform/win32/about_view.h"
#include "platform/win32/monitor_parts.h"
#include "platform/win32/move_counter.h"
#include "platform/win32/options_view.h"
#include "platform/win32/password_services.h"
#include "platform/win32/saver_window.h"
#include "platform/win32/windows_api.h"

namespace quorvel {

class Win32Host final : public Host {
 public:
  explicit Win32Host(HINSTANCE instance);
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  std::string CommandLineText() override;
  int32_t GetVersionExA(OsVersionInfo& info) override;
  SaverClaim ClaimFullScreenSaver() override;
  bool AnotherInstanceRunning() override;
  Hwnd FindWindowA(const char* title) override;
  int32_t ShowCursor(bool show) override;

  void CreateSaverWindow(SaverWindowEvents& events) override;
  void ShowSaverWindow() override;
  void SetSaverTitle(const std::string& title) override;
  // Win32 windows measure in pixels already.
  void SetSaverScalePixels() override {}
  void SetSaverMaximized() override;
  Hwnd SaverWindowHandle() override;
  ClientSize SaverClientSize() override;
  void AttachSurface(RasterSurface& surface) override;
  void SetAutoRedraw(bool on) override;
  void CloseSaverWindow() override;

  int32_t GetClientRect(Hwnd window, ClientRect& rect) override;
  int32_t GetWindowLongA(Hwnd window, int32_t index) override;
  int32_t SetWindowLongA(Hwnd window, int32_t index, int32_t value) override;
  Hwnd SetParent(Hwnd child, Hwnd parent) override;
  int32_t SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx, int32_t cy,
                       uint32_t flags) override;

  void ShowOptionsDialog(frmOptions& dialog) override;

  // A part leaves the check to the leader: it answers as if there were no service, ends, and the
  // leader asks.
  std::optional<int32_t> VerifyScreenSavePwd(Hwnd window) override;
  bool PwdChangePasswordA(const std::string& provider, Hwnd parent) override;

  RandomSource& Random() override { return random_; }
  std::optional<uint32_t> HandedSeed() override { return part_seed_; }
  float Timer() override;
  double Monotonic() override { return SteadySeconds(); }

  void PumpEvents() override;
  void WaitForInput(double max_seconds) override;
  bool HasOpenWindows() override;
  void WaitForEvents() override;

  // Ends every part of the saver and waits for them to be gone.
  void EndParts() { parts_.reset(); }

 private:
  bool HasQueuedEvents() const;
  // Shows everything the engine has drawn, then blocks until a message arrives or the time is up.
  void WaitFor(DWORD timeout_ms);
  // Hands the dialogs' records to their models; the options dialog waits while the about box is up.
  void DeliverDialogs();
  // frmAbout, modal: the options dialog takes no input until the box is closed.
  void RunAboutBox();
  // The hidden window that owns the dialogs, which keeps them out of the task bar.
  HWND DialogOwner();
  bool IsPart() const { return part_monitor_.has_value(); }
  // The leader: its window over the primary monitor, a part on each of the others.
  void FollowMonitors();
  // The leader's look at its parts and the monitors, and every window's at the shared moves.
  void FollowParts();

  HINSTANCE instance_;
  std::string command_tail_;
  std::optional<RECT> part_monitor_;
  std::optional<uint32_t> part_seed_;
  MoveCounter moves_;
  std::unique_ptr<MonitorParts> parts_;
  // The leader's monitors as it last followed them.
  std::vector<RECT> monitors_;
  // A window of the saver was moved or resized off its monitor, and not yet covered again.
  bool uncovered_ = false;
  std::chrono::steady_clock::time_point next_monitor_look_{};
  bool leader_ = false;  // the full-screen saver of the first monitor
  HANDLE instance_mutex_ = nullptr;
  HANDLE saver_mutex_ = nullptr;
  bool another_instance_ = false;
  std::unique_ptr<SaverWindow> saver_;
  HWND dialog_owner_ = nullptr;
  std::unique_ptr<OptionsView> options_;
  std::unique_ptr<AboutView> about_;
  PasswordServices passwords_;
  DefaultRandom random_;
  std::chrono::steady_clock::time_point last_poll_{};
  bool poll_now_ = true;
};

}  // namespace quorvel
