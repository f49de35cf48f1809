// The saver on a Wayland compositor, as a Backend for BackendHost: the full-screen saver as one
// fullscreen xdg_toplevel on one output, with a raster of that output's size at its own buffer
// scale (the other outputs are other processes' parts of the same saver), or one resizable
// window; the outputs followed as they come, change and go; input through the seat; the cursor;
// presentation paced by frame callbacks; the instance and title locks and the clock.
#pragma once

#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/pacing.h"
#include "platform/linux/host_services.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/saver_lock.h"
#include "platform/linux/saver_parts.h"
#include "platform/linux/title_lock.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/cursor.h"
#include "platform/wayland/output_layout.h"
#include "platform/wayland/outputs.h"
#include "platform/wayland/presentation.h"
#include "platform/wayland/seat.h"
#include "platform/wayland/views.h"
#include "shell/backend.h"

namespace quorvel {

struct WaylandLaunch {
  std::string command_line;
  // An ordinary resizable window of this logical size (0: a size of the compositor's or ours).
  bool windowed = false;
  int window_width = 0;
  int window_height = 0;

  // The full-screen saver is one process per output, the leader's and its parts, tied together
  // by the caller; unset, the one process shows the first output.
  // The output shown, as Output::Part names it; empty: the first output.
  std::string output;
  // One part of a saver whose leader holds the claim for it: it neither claims nor looks for a
  // running saver, and holds no instance or title lock.
  bool is_part = false;
  // The seed a part was handed by the leader; nothing: the clock's.
  std::optional<uint32_t> seed;
  // The leader's claim, taken before its parts started; none: the backend claims for itself.
  SaverLock* claim = nullptr;
  // Which of the saver's processes has the keyboard focus; none: the focus is not followed (the
  // windowed mode). The full-screen saver ends when the focus leaves it for another window.
  SharedKeyboard* keyboard = nullptr;
  // For one pointer move seen: how many moves to hand to the core (the whole saver's moves since
  // this process last handed any on); none: one.
  std::function<int()> record_move;
  // The leader: the outputs that it does not show itself (as Output::Part names them), at the
  // start and whenever they change.
  std::function<void(const std::vector<std::string>&)> others_changed;
  // Called once with the close signals the backend polls (the leader follows its parts there).
  std::function<void(CloseSignals&)> watch_signals;
};

class WaylandBackend final : public Backend, private GlobalListener, private ViewEvents {
 public:
  // The connection stays open for the backend's life and is closed with it.
  WaylandBackend(wl_display* display, const WaylandLaunch& launch);
  WaylandBackend(const WaylandBackend&) = delete;
  WaylandBackend& operator=(const WaylandBackend&) = delete;

  void ReadEvents(BackendEvents& events, bool ask_system) override;
  bool HasUnread() override;
  void Wait(int timeout_ms) override;

  WindowKind Kind() const override {
    return launch_.windowed ? WindowKind::Windowed : WindowKind::FullScreen;
  }
  void MakeWindow(BackendEvents& events) override;
  void ShowWindow() override;
  void SetTitle(const std::string& title) override;
  void FillScreen() override {}
  Hwnd WindowHandle() const override { return life_ != Life::kNone ? kSaverHandle : 0; }
  ClientSize WindowSize() const override { return size_; }
  void DestroyWindow() override;
  void SetPointerHidden(bool hidden) override;

  // No client can reach another's windows: nothing to measure, embed into or move.
  std::optional<ClientSize> ClientSizeOf(Hwnd) override { return std::nullopt; }
  std::optional<Hwnd> Embed(Hwnd) override { return std::nullopt; }
  int32_t Place(const WindowPlacement&) override { return 0; }

  bool Unwatched() override { return NobodySees(); }
  void CreateFramebuffer(RasterSurface& surface) override;
  void Present(const DirtyRects& rects, bool before_wait) override;

  SaverClaim ClaimFullScreenSaver() override;
  bool AnotherInstanceRunning() override;
  Hwnd FindWindowTitled(const char* title) override;

  float Timer() override { return LocalSecondsSinceMidnight(); }
  double Monotonic() override { return SteadySeconds(); }

  // The close signal that ended the run, or 0 (see EndBySignal).
  int ClosingSignal() const { return connection_.ClosingSignal(); }
  // Why the connection to the compositor broke while the program ran, once it has.
  const std::optional<std::string>& LostConnection() const { return connection_.LostReason(); }

 private:
  static constexpr Hwnd kSaverHandle = 1;

  // The saver window's life.
  enum class Life {
    kNone,       // not created
    kCreated,    // created, not shown
    kShowing,    // shown: its views are made at the next ReadEvents
    kShown,      // its views are on the compositor
    kVanished,   // the compositor went away; the close was reported
    kDestroyed,  // closed by the core
  };
  bool WindowLives() const {
    return life_ == Life::kCreated || life_ == Life::kShowing || life_ == Life::kShown;
  }

  // GlobalListener.
  void OutputAnnounced(uint32_t name, uint32_t version, wl_output* output) override;
  void SeatAnnounced(wl_seat* seat) override;
  void GlobalRemoved(uint32_t name) override { outputs_.Removed(name); }
  // ViewEvents.
  void Configured(View& view) override;
  void Entered(View& view) override;
  void CloseRequested() override { arrived_.push_back(SaverInput::Close); }

  // The outputs the raster is laid over: for the full-screen saver the one it shows (kept by
  // name while it lasts, else the first complete one), for a window all of them.
  std::vector<Output*> Shown();
  void LayOut();
  // Tells the leader of the outputs it does not show, when they changed.
  void ReportOthers();
  // Follows outputs that came, went or changed since the layout was made: their views, the
  // layout, and a Resize for the core, which attaches the surface again for the new layout.
  void FollowOutputs();
  void MakeViews();
  View& MakeView(Output* output, std::size_t part);
  // One surface that follows the compositor's size: a window, or a saver without outputs.
  void MakeOnlySurface();
  void ApplyCursor();
  std::optional<std::pair<double, double>> OriginOf(wl_surface* surface) const;

  // Reads what the compositor sent, waiting up to timeout_ms, and follows what changed.
  void Read(int timeout_ms);
  // Hands what arrived to `events`, shows what waited for the compositor's frame, and answers
  // the configures still unanswered. `may_block`: showing may wait for the other image.
  void Settle(BackendEvents& events, bool may_block);
  void Forward(BackendEvents& events);
  void AnswerConfigures();
  // Returns once the raster draws into an image the compositor does not hold, or an input that
  // ends the saver waits.
  void AwaitDrawable();
  // Every configured view is Unseen: the compositor has done no frame of any for a while.
  bool NobodySees() const;
  // How long a wait may block when it would block `wanted_ms`.
  int WaitLimitMs(int wanted_ms) const;
  // The keyboard focus came to this process's surface, or left it.
  void KeyboardFocus(bool here);
  // A while after the focus left, no surface of the saver has it: another window took the keys,
  // and the saver ends as on a key.
  void FollowKeyboard();

  WaylandLaunch launch_;
  std::optional<InstanceLock> lock_;
  std::optional<SaverLock> own_claim_;
  TitleLock title_lock_;
  // Destroyed last: every object below lives on it.
  Connection connection_;
  Outputs outputs_;
  // What the seat, the views and the signals reported, in arrival order, until forwarded.
  std::deque<SaverInput> arrived_;
  std::unique_ptr<Seat> seat_;
  std::optional<WaylandCursor> cursor_;
  // When the keyboard focus left this process's surface, while no surface of the saver is known
  // to have it since.
  std::optional<std::chrono::steady_clock::time_point> keyboard_left_;
  bool pointer_hidden_ = false;

  BackendEvents* events_ = nullptr;
  Life life_ = Life::kNone;
  std::string title_;
  OutputLayout layout_;
  std::vector<OutputPlace> places_;  // what layout_ was made from
  std::vector<Output*> shown_;       // the outputs of layout_'s parts, in order
  std::string shown_key_;            // the output the full-screen saver shows (Output::Key)
  std::optional<std::vector<std::string>> others_;  // last reported to others_changed
  ClientSize size_;
  ViewList views_;
  Presentation presentation_;
  // Inside Present: what its reading meets waits for the next.
  bool presenting_ = false;
  // A Present the backend asked for itself from the pump, to show what waited for a frame
  // callback: it does not block.
  bool deferred_ = false;
};

}  // namespace quorvel
