// frmSSMain's native window: a borderless black popup over one monitor, kept out of
// the task bar by a hidden owner (a tool window would stay out too, but a window manager then
// gives it no keyboard focus). Its window procedure only records what happened in the input
// queue every backend shares (arrival order, the first activation among it, a burst of resizes as
// one, nothing after a close); Deliver hands the records to the core from the pump's own frame, so
// no core handler (nor the throw of EndProgram) ever runs inside a window procedure. It also puts
// pctMaze on screen: the engine draws straight into a DIB section, the changed rectangles are
// blitted from it at most once per display frame through the window's own device context, and
// WM_PAINT repaints from the same image.
#pragma once

#include <optional>
#include <string>

#include "engine/frame_pacer.h"
#include "engine/raster.h"
#include "shell/host.h"
#include "shell/input_queue.h"

#include "platform/win32/move_counter.h"
#include "platform/win32/windows_api.h"

namespace quorvel {

class SaverWindow final {
 public:
  // owner: a hidden window that keeps this one out of the task bar. moves: the count of pointer
  // moves this window adds to and delivers from. foreground: the window takes the keyboard when
  // shown (the leader's window; a further monitor's part leaves the keyboard where it is).
  SaverWindow(HINSTANCE instance, HWND owner, SaverWindowEvents& events, MoveCounter& moves,
              bool foreground);
  ~SaverWindow();
  SaverWindow(const SaverWindow&) = delete;
  SaverWindow& operator=(const SaverWindow&) = delete;

  HWND Handle() const { return window_; }

  // Queues the first activation (once for the window's life). The window appears at the next
  // pump, when FinishShow finds it still a top-level window: a preview is embedded by then and
  // shown by its embedding, so it never flashes over the screen or takes the activation.
  void Show();
  void FinishShow();
  // An embedded preview fills its parent: when the parent's client area has changed size, the
  // window takes the new size, and its WM_SIZE records the resize for the core.
  void FollowParent();
  void SetTitle(const std::string& title);
  // The full-screen state of this window: it covers the rectangle (a monitor's) exactly.
  void Cover(const RECT& area);
  // True once after the system has moved or resized the full-screen window off the rectangle it
  // was given to cover (Wine does so when the monitors change, and says nothing else).
  bool TakeUncovered();
  // The keys come to this window again, if it is shown full screen and open.
  void TakeForeground();
  // Another program's window has taken the activation from this full-screen window since the
  // last look: the keys now go to a window the user sees, and the saver ends as on a key. A
  // window of the saver's own (another monitor's part) that took it gives it back instead.
  void FollowActivation();
  // True once after the system has said that the monitors changed, for a full-screen window.
  bool TakeDisplayChange();
  // Queues the moves other windows of the saver have added to the count since the last look.
  void CatchUpMoves();
  // Input on another monitor's part of the saver: queued as a key press on this window.
  void RecordElsewhere() { Record(SaverInput::KeyDown); }
  ClientSize Client() const;

  void AttachSurface(RasterSurface& surface);
  void SetAutoRedraw(bool on) { auto_redraw_ = on; }
  // The window is closing: it shows everything drawn and takes no more input. It stays on screen
  // for the moments until the program ends, which takes it away without waiting for the window
  // system.
  void Close();
  // Shown and not yet closed: the program lives on while this holds.
  bool Open() const { return activation_queued_ && !inputs_.Closed(); }

  bool HasQueued() const { return !inputs_.Empty(); }
  // Hands every queued record to the core, oldest first. Handlers may pump and so call this
  // again from inside; each record is taken off the queue before its handler runs.
  void Deliver();

  // Blits what the engine has changed: once a display frame has passed since the last blit, or
  // everything at once when `all` is set (before any wait).
  void Present(FramePacer::Clock::time_point now, bool all);

 private:
  // Queues an input unless the window is closing.
  void Record(SaverInput input);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void RecordMouseMove();
  void Paint();
  void ReleaseBitmap();

  HINSTANCE instance_;
  SaverWindowEvents& events_;
  MoveCounter& moves_;
  uint32_t moves_delivered_ = 0;
  bool foreground_ = true;
  bool display_changed_ = false;
  std::optional<RECT> covers_;
  bool uncovered_ = false;
  bool was_active_ = false;
  bool deactivated_ = false;
  HWND window_ = nullptr;
  InputQueue inputs_;
  bool activation_queued_ = false;
  bool show_pending_ = false;
  bool auto_redraw_ = false;
  bool attached_ = false;  // the core draws on a surface of the bitmap's size
  POINT last_cursor_{};

  RasterSurface* surface_ = nullptr;
  // Each rectangle is a blit of its own (under Wine a server request): a frame takes a few dozen.
  static constexpr int kMostBlits = 64;
  FramePacer pacer_{FramePacer::kDefaultFrame, kMostBlits};
  HDC window_dc_ = nullptr;  // the class's own DC, kept for the window's life
  HDC bitmap_dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  int bitmap_width_ = 0;
  int bitmap_height_ = 0;
};

}  // namespace quorvel
