// The host interface on a Wayland compositor: the saver as one fullscreen xdg_toplevel per output
// (each showing its part of one raster that spans the outputs' logical layout) or as one
// resizable window, its input through the seat, its cursor, presentation paced by frame
// callbacks, the instance and title locks, the clock and the event pump that also drives the
// dialog views.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame_pacer.h"
#include "shell/dialog_views.h"
#include "platform/linux/host_services.h"
#include "shell/backend_host.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/saver_lock.h"
#include "platform/linux/title_lock.h"
#include "platform/wayland/frame_buffers.h"
#include "platform/wayland/output_layout.h"
#include "platform/wayland/seat.h"
#include "shell/host.h"

struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace quorvel {

struct WaylandLaunch {
  std::string command_line;
  // An ordinary resizable window of this logical size (0: a size of the compositor's or ours).
  bool windowed = false;
  int window_width = 0;
  int window_height = 0;
};

class WaylandHost final : public Host, public Presenter {
 public:
  // The connection stays open for the host's life and is closed with it.
  WaylandHost(wl_display* display, const WaylandLaunch& launch, DialogViews& dialogs);
  ~WaylandHost() override;
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;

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
  void SetSaverMaximized() override {}
  Hwnd SaverWindowHandle() override { return events_ != nullptr ? kSaverHandle : 0; }
  ClientSize SaverClientSize() override { return size_; }
  void AttachSurface(RasterSurface& surface) override;
  // The compositor keeps what was committed: nothing is ever exposed.
  void SetAutoRedraw(bool) override {}
  void CloseSaverWindow() override;

  // No client can reach another's windows: nothing to embed into or to move.
  int32_t GetClientRect(Hwnd, ClientRect&) override { return 0; }
  int32_t GetWindowLongA(Hwnd, int32_t) override { return 0; }
  int32_t SetWindowLongA(Hwnd, int32_t, int32_t) override { return 0; }
  Hwnd SetParent(Hwnd, Hwnd) override { return 0; }
  int32_t SetWindowPos(Hwnd, Hwnd, int32_t, int32_t, int32_t, int32_t, uint32_t) override {
    return 0;
  }

  void ShowOptionsDialog(frmOptions& dialog) override { dialogs_.ShowOptions(dialog); }
  // The screen locker owns the password: neither service exists here.
  std::optional<int32_t> VerifyScreenSavePwd(Hwnd) override { return std::nullopt; }
  bool PwdChangePasswordA(const std::string&, Hwnd) override { return false; }

  RandomSource& Random() override { return random_; }
  bool HasOpenWindows() override;
  void WaitForEvents() override;
  void WaitForInput(double max_seconds) override;
  void PumpEvents() override;
  // The close signal that ended the run, or 0 (see EndBySignal).
  int ClosingSignal() const { return signals_.Received(); }
  float Timer() override;
  double Monotonic() override { return SteadySeconds(); }

  void Changed(const PixelRect& rect) override;

  // Why the connection to the compositor broke while the program ran, once it has.
  const std::optional<std::string>& LostConnection() const { return lost_connection_; }

  // The protocol's callbacks; public only so that the listener tables can reach them.
  struct Output;
  struct View;
  void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void GlobalRemove(uint32_t name);
  void OutputDone() { outputs_changed_ = true; }
  void SurfaceConfigure(View& view, uint32_t serial);
  void ToplevelConfigure(View& view, int32_t width, int32_t height);
  void SurfaceEntered(View& view);
  void ToplevelClose();
  void FrameDone(View& view);

 private:
  static constexpr Hwnd kSaverHandle = 1;

  void LayOut();
  void WatchOutput(Output& output);
  // Follows outputs that came, went or changed since the layout was made: their views, the
  // layout, and a Resize for the core, which attaches the surface again for the new layout.
  void FollowOutputs();
  void DestroyOutput(Output& output);
  View& MakeView(Output* output, std::size_t part);
  void DestroyView(View& view);
  void CreateViews();
  void DestroyViews();
  void ApplyCursor();
  // Commits the changed parts of every view whose last frame the compositor has shown, then
  // moves the raster to the other image. `may_wait`: drawing may wait for the compositor to let
  // go of that image now (else only once the frame has waited for a display frame).
  void Commit(FramePacer::Clock::time_point now, bool may_wait);
  // A view whose changes are to be shown now.
  bool Due(const View& view, FramePacer::Clock::time_point now) const;
  void Commit(View& view, FramePacer::Clock::time_point now);
  // Returns once the raster draws into an image the compositor does not hold; `deliver`: input
  // that comes meanwhile reaches the core at once.
  void AwaitDrawable(bool deliver);
  // The whole of a view's part, in its buffer's coordinates.
  PixelRect WholePart(const View& view) const;
  // Reads what the compositor sent, waiting up to timeout_ms (0: not at all); false when the
  // connection is gone.
  bool Read(int timeout_ms);
  void ReadSignals();
  void DeliverInputs();
  bool NothingPending() const;
  // How long a wait may block when it would block `wanted_ms`.
  int WaitLimitMs(int wanted_ms) const;
  std::optional<std::pair<double, double>> OriginOf(wl_surface* surface) const;

  wl_display* display_;
  std::string command_line_;
  bool windowed_;
  int window_width_;
  int window_height_;
  DialogViews& dialogs_;
  std::optional<InstanceLock> lock_;
  SaverLock saver_lock_{WaylandSaverDisplay(std::getenv("WAYLAND_DISPLAY"))};
  TitleLock title_lock_;
  DefaultRandom random_;
  CloseSignals signals_;

  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  uint32_t compositor_version_ = 0;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wm_base_ = nullptr;
  zxdg_output_manager_v1* output_manager_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  // Set by the outputs' callbacks; the pump follows the change.
  bool outputs_changed_ = false;
  // Outputs announced from now on are watched at once (before, after the first roundtrip).
  bool started_ = false;
  std::unique_ptr<Seat> seat_;
  wl_cursor_theme* cursor_theme_ = nullptr;
  wl_surface* cursor_surface_ = nullptr;

  SaverWindowEvents* events_ = nullptr;
  std::string title_;
  OutputLayout layout_;
  std::vector<OutputPlace> places_;  // what layout_ was made from
  ClientSize size_;
  std::vector<std::unique_ptr<View>> views_;
  int32_t cursor_counter_ = 0;
  bool views_pending_ = false;
  bool activation_pending_ = false;
  bool closed_ = false;
  bool connection_lost_ = false;
  std::optional<std::string> lost_connection_;
  FramePacer::Clock::time_point last_read_{};

  std::deque<SaverInput> inputs_;
  RasterSurface* surface_ = nullptr;
  std::unique_ptr<FrameBuffers> buffer_;
  // The buffers were made for a layout that is gone: nothing is committed until the next attach.
  bool buffer_stale_ = false;
  // Since when a due frame waits for the other image to be let go of.
  std::optional<FramePacer::Clock::time_point> flip_waiting_since_;
};

}  // namespace quorvel
