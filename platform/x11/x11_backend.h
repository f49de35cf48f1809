// The saver on Xlib, as BackendHost drives it: the connection, the saver's window, its input,
// the screen's changes and the frame on the window, put together; the instance lock; the clock.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "platform/linux/instance_lock.h"
#include "platform/linux/launch_args.h"
#include "platform/linux/saver_lock.h"
#include "platform/x11/backdrop.h"
#include "platform/x11/saver_window.h"
#include "platform/x11/screen_changes.h"
#include "platform/x11/window_presenter.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_part.h"
#include "shell/backend.h"
#include "shell/monitor_power.h"

namespace quorvel {

class X11Backend final : public Backend {
 public:
  // Takes the display, which stays open for the backend's life. `part`: this process's share of
  // a full-screen saver in parts, one per monitor.
  X11Backend(Display* display, const LaunchArgs& launch, const X11Part& part = {});
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  // The close signal that ended the run, or 0 (see EndBySignal).
  int ClosingSignal() const { return connection_.ClosingSignal(); }

  void ReadEvents(BackendEvents& events, bool ask_system) override;
  bool HasUnread() override;
  void Wait(int timeout_ms) override { connection_.Wait(timeout_ms); }

  WindowKind Kind() const override { return window_.Kind(); }
  void MakeWindow(BackendEvents& events) override;
  void ShowWindow() override { window_.Show(); }
  void SetTitle(const std::string& title) override { window_.SetTitle(title); }
  void FillScreen() override { window_.FillScreen(); }
  Hwnd WindowHandle() const override { return static_cast<Hwnd>(window_.Id()); }
  ClientSize WindowSize() const override { return window_.Size(); }
  void DestroyWindow() override;
  void SetPointerHidden(bool hidden) override { window_.SetPointerHidden(hidden); }

  std::optional<ClientSize> ClientSizeOf(Hwnd window) override;
  std::optional<Hwnd> Embed(Hwnd parent) override;
  int32_t Place(const WindowPlacement& placement) override { return window_.Place(placement); }

  // The full-screen saver while the server reports its monitors powered down.
  bool Unwatched() override;
  // The monitors' power is asked again about once a second.
  int UnwatchedWaitMs() const override { return kPowerWaitMs; }
  void CreateFramebuffer(RasterSurface& surface) override;
  void Present(const DirtyRects& rects, bool before_wait) override;

  SaverClaim ClaimFullScreenSaver() override;
  bool AnotherInstanceRunning() override;
  Hwnd FindWindowTitled(const char* title) override;

  float Timer() override;
  double Monotonic() override;

 private:
  static constexpr int kPowerWaitMs = 1000;

  void Record(XEvent& event, BackendEvents& events);
  // The monitors changed: the leader's window follows the first, and the other parts the rest.
  void FollowMonitors();
  // An error that no trap expected is a fault of the saver's own requests: one line on stderr,
  // the windows destroyed, and the program ends with status 1.
  void CheckOwnRequests();
  // Frees the saver's resources on the server; inside a trap, before the display closes.
  void FreeResources();

  X11Connection connection_;
  Display* display_;
  XInputReader input_;
  ScreenChanges screen_;
  SaverWindow window_;
  WindowPresenter presenter_;
  // Neither an xscreensaver hack nor the windowed mode is the user's screen saver.
  std::optional<InstanceLock> lock_;
  SaverLock saver_lock_;
  X11Part part_;
  // The leader's, under the monitors' windows.
  std::optional<Backdrop> backdrop_;
  // DPMS: a server without it never reports the monitors off.
  MonitorPowerWatch power_;
};

}  // namespace quorvel
