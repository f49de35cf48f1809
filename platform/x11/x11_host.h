// The host interface on Xlib: the saver window (full screen, embedded in a preview parent, or a
// window xscreensaver owns), its input, cursor and presentation, the instance lock, the clock and
// the event pump that also drives the dialog views.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <optional>

#include "shell/dialog_views.h"
#include "platform/linux/host_services.h"
#include "shell/backend_host.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/launch_args.h"
#include "platform/linux/saver_lock.h"
#include "platform/x11/window_presenter.h"
#include "platform/x11/x_error_trap.h"
#include "shell/host.h"

namespace quorvel {

class X11Host final : public Host {
 public:
  // The display stays open for the host's life; the dialog views are driven from PumpEvents.
  X11Host(Display* display, const LaunchArgs& launch, DialogViews& dialogs);
  ~X11Host() override;
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  std::string CommandLineText() override { return command_line_; }
  int32_t GetVersionExA(OsVersionInfo& info) override;
  SaverClaim ClaimFullScreenSaver() override;
  bool AnotherInstanceRunning() override;
  Hwnd FindWindowA(const char* title) override;
  int32_t ShowCursor(bool show) override;

  void CreateSaverWindow(SaverWindowEvents& events) override;
  void ShowSaverWindow() override;
  void SetSaverTitle(const std::string& title) override;
  void SetSaverScalePixels() override {}
  void SetSaverMaximized() override;
  Hwnd SaverWindowHandle() override { return static_cast<Hwnd>(window_); }
  ClientSize SaverClientSize() override { return size_; }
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
  // On Linux the screen locker owns the password: neither service exists here.
  std::optional<int32_t> VerifyScreenSavePwd(Hwnd) override { return std::nullopt; }
  bool PwdChangePasswordA(const std::string&, Hwnd) override { return false; }

  RandomSource& Random() override { return random_; }
  bool HasOpenWindows() override;
  void WaitForEvents() override;
  void PumpEvents() override;
  // The close signal that ended the run, or 0 (see EndBySignal).
  int ClosingSignal() const { return signals_.Received(); }
  void WaitForInput(double max_seconds) override;
  float Timer() override;
  double Monotonic() override { return SteadySeconds(); }

 private:
  using Input = SaverInput;

  bool OwnWindow() const { return window_ != 0 && !foreign_window_.has_value(); }
  bool IsSaver(Hwnd window) const { return window_ != 0 && static_cast<Window>(window) == window_; }
  // xscreensaver's window, and a preview inside another program's window, may vanish at any
  // moment: requests on them run in a trap, and their failure is noticed from DestroyNotify.
  bool MayVanish() const { return foreign_window_.has_value() || embedded_; }
  std::optional<XErrorTrap> TrapIfMayVanish();
  // An error that no trap expected is a fault of the saver's own requests: one line on stderr,
  // the windows destroyed, and the program ends with status 1.
  void CheckOwnRequests();
  [[noreturn]] void EndOnOwnXError();
  // Frees the saver's resources on the server and closes the connection.
  void CloseDisplay();
  void AdoptForeignWindow();
  void CreateOwnWindow();
  void ApplyCursor();
  void MapIfPending();
  void ReadXEvents();
  // Only the events Xlib has read already: no system call.
  void ReadQueuedXEvents();
  void ReadSignals();
  void Record(XEvent& event);
  void Repaint(const PixelRect& rect);
  void DeliverInputs();
  // Nothing is recorded or queued: a wait may block.
  bool NothingPending();
  // Blocks in poll on the display's connection and the signal descriptor.
  void PollFor(int timeout_ms);
  // Size changes: of the window drawn into, of a preview's parent, of the screen (RandR).
  void WatchScreenChanges();
  void FollowConfigure(const XConfigureEvent& event);
  void FollowScreenChange(XEvent& event);
  void RecordResize();
  // The windowed mode's input: only its close keys count. True when the event was taken.
  bool RecordWindowedInput(const XEvent& event);

  Display* display_;
  // Open for the host's life, around every other trap: what it records ends the run.
  std::optional<XErrorTrap> own_requests_;
  int screen_;
  Window root_;
  std::string command_line_;
  std::optional<unsigned long> foreign_window_;
  bool windowed_;
  std::optional<WindowGeometry> geometry_;
  int randr_event_base_ = -1;  // -1: no RandR, the screen's size is not followed
  DialogViews& dialogs_;
  std::optional<InstanceLock> lock_;
  SaverLock saver_lock_{X11SaverDisplay(XDisplayString(display_))};
  DefaultRandom random_;
  CloseSignals signals_;

  SaverWindowEvents* events_ = nullptr;
  Window window_ = 0;
  Window preview_parent_ = 0;
  Cursor blank_cursor_ = 0;
  GC gc_ = nullptr;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  ClientSize size_;
  int32_t style_;
  int32_t owner_ = 0;
  int32_t cursor_counter_ = 0;
  Atom wm_protocols_;
  Atom wm_delete_window_;
  bool map_pending_ = false;
  bool embedded_ = false;
  bool activation_pending_ = false;
  bool closed_ = false;
  bool destroyed_ = false;
  bool vanished_ = false;  // destroyed by another program
  bool auto_redraw_ = false;

  std::deque<Input> inputs_;
  WindowPresenter presenter_;
  // When the pump last asked the server and the signal descriptor for news.
  FramePacer::Clock::time_point last_read_{};
};

}  // namespace quorvel
