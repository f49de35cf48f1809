// The host interface on the Win32 API: the real calls of the startup and the preview embedding,
// the saver window, the password services, the cursor, the clock, and the pump that drains the
// message queue before it hands recorded events to the core.
#pragma once

#include <chrono>
#include <memory>

#include "engine/pacing.h"
#include "shell/host.h"

#include "platform/win32/about_view.h"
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
  bool AnotherInstanceRunning() override { return another_instance_; }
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

  std::optional<int32_t> VerifyScreenSavePwd(Hwnd window) override;
  bool PwdChangePasswordA(const std::string& provider, Hwnd parent) override;

  RandomSource& Random() override { return random_; }
  float Timer() override;
  double Monotonic() override { return SteadySeconds(); }

  void PumpEvents() override;
  void WaitForInput(double max_seconds) override;
  bool HasOpenWindows() override;
  void WaitForEvents() override;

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

  HINSTANCE instance_;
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
