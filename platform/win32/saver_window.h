// frmSSMain's native window: a borderless black popup over the whole virtual screen, kept out of
// the task bar. Its window procedure only records what happened; Deliver hands the records to
// the core from the pump's own frame, so no core handler (nor the throw of EndProgram) ever runs
// inside a window procedure. It also puts pctMaze on screen: each changed rectangle is copied
// from a DIB section right away, and WM_PAINT repaints from the same image.
#pragma once

#include <deque>
#include <string>

#include "engine/raster.h"
#include "shell/host.h"

#include "platform/win32/windows_api.h"

namespace quorvel {

class SaverWindow final : public Presenter {
 public:
  SaverWindow(HINSTANCE instance, SaverWindowEvents& events);
  ~SaverWindow() override;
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
  // The maximized state of this window: every monitor, not just the one it opened on.
  void CoverVirtualScreen();
  ClientSize Client() const;

  void AttachSurface(RasterSurface& surface);
  void SetAutoRedraw(bool on) { auto_redraw_ = on; }
  // The window is closing: it disappears and takes no more input.
  void Close();
  bool Closed() const { return closed_; }
  // Shown and not yet closed: the program lives on while this holds.
  bool Open() const { return activation_queued_ && !closed_; }

  bool HasQueued() const { return !queue_.empty(); }
  // Hands every queued record to the core, oldest first. Handlers may pump and so call this
  // again from inside; each record is taken off the queue before its handler runs.
  void Deliver();

  void Changed(const PixelRect& changed) override;

 private:
  using Record = SaverInput;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void RecordMouseMove();
  void Paint();
  // Converts the rectangle from packed colour values into the DIB's 0x00RRGGBB pixels.
  void CopyToBitmap(const RasterSurface& surface, const PixelRect& rect);
  void ReleaseBitmap();

  HINSTANCE instance_;
  SaverWindowEvents& events_;
  HWND window_ = nullptr;
  std::deque<Record> queue_;
  bool activation_queued_ = false;
  bool show_pending_ = false;
  bool closed_ = false;
  bool auto_redraw_ = false;
  bool attached_ = false;  // the core draws on a surface of the bitmap's size
  POINT last_cursor_{};

  const RasterSurface* surface_ = nullptr;
  HDC bitmap_dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  int bitmap_width_ = 0;
  int bitmap_height_ = 0;
};

}  // namespace quorvel
