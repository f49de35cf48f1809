// The small interface a window system implements for BackendHost, which does everything the X11,
// Wayland and browser backends do alike: the input queue and its one delivery order, the cursor
// counter, activation and close, the pump's look at the system, frame pacing, the waits, and the
// Windows-shaped calls of host.h. A backend only connects, reads its events into BackendEvents,
// makes and sizes the saver's window, hides the pointer, and shows rectangles of the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/frame_pacer.h"
#include "engine/raster.h"
#include "shell/host.h"
#include "shell/saver_claim.h"

namespace quorvel {

// What a backend reports while it reads its events; only from ReadEvents, Wait and the window
// calls (those of the saver window, the preview embedding and the frame, below), never from
// anywhere else: not from a query, a clock or a callback that fires later. A debug build's
// BackendHost ends the program at once, naming the event, on a report from anywhere else.
class BackendEvents {
 public:
  virtual ~BackendEvents() = default;
  // Key, click, pointer move and close in the order they arrived; Resize once per burst (the core
  // asks WindowSize when it restarts).
  virtual void Input(SaverInput input) = 0;
  // A part of the window lost its picture and must be put again from the frame.
  virtual void Exposed(const PixelRect& rect) = 0;
  // True once an input that ends the saver (a key, a click, a close) is queued: a backend that
  // would block for its own reasons returns instead.
  virtual bool EndingInputQueued() const = 0;
  // Shows at once everything drawn so far (a backend about to hand control to the system that
  // paints the screen meanwhile).
  virtual void ShowPending() = 0;
};

// How the saver's window is shown, which the launch decides.
enum class WindowKind {
  FullScreen,  // the saver itself, or a preview once embedded
  Windowed,    // an ordinary window among others: the pointer stays, only close keys count
  Given,       // a window another program made and owns (an xscreensaver hack's)
};

// SetWindowPos's request, in the window system's terms.
struct WindowPlacement {
  std::optional<ClientSize> size;
  std::optional<std::pair<int32_t, int32_t>> position;
  bool raise = false;
  bool show = false;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // --- events
  // Records what the system has sent. `ask_system`: also asks the system for news (a system
  // call; the host does so at most once a millisecond), else only takes what was read already.
  virtual void ReadEvents(BackendEvents& events, bool ask_system) = 0;
  // Something read or owed is not recorded yet (a wait must not block).
  virtual bool HasUnread() = 0;
  // Blocks until the system has news or `timeout_ms` have passed.
  virtual void Wait(int timeout_ms) = 0;

  // --- the saver window
  virtual WindowKind Kind() const = 0;
  // Makes the window, not shown yet; what happens to it is reported to `events`.
  virtual void MakeWindow(BackendEvents& events) = 0;
  // Shows it, at the latest by the next ReadEvents.
  virtual void ShowWindow() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Full screen again, over the whole screen.
  virtual void FillScreen() = 0;
  // The window's handle for the core's calls, 0 before it exists.
  virtual Hwnd WindowHandle() const = 0;
  virtual ClientSize WindowSize() const = 0;
  // The window is about to close: it goes from the screen. Its frame's memory stays until the
  // backend ends, since pctMaze may still point into it.
  virtual void DestroyWindow() = 0;
  virtual void SetPointerHidden(bool hidden) = 0;

  // --- the preview embedding
  // The client size of any window, or nothing when there is no such window.
  virtual std::optional<ClientSize> ClientSizeOf(Hwnd window) = 0;
  // Makes the saver window a child of `parent`: the old parent's handle (0 where the window
  // system has no such thing), or nothing when the preview has nowhere to be seen and ends.
  virtual std::optional<Hwnd> Embed(Hwnd parent) = 0;
  // SetWindowPos's result.
  virtual int32_t Place(const WindowPlacement& placement) = 0;

  // --- the frame
  // Nobody can see the window now (the compositor has asked for no frame for a while, the
  // monitors are off): the host stops the steps once the frame they owe is shown, and waits in
  // Wait, UnwatchedWaitMs at a time, until this is no longer so or input comes.
  virtual bool Unwatched() { return false; }
  virtual int UnwatchedWaitMs() const { return kLongestUnwatchedWaitMs; }
  static constexpr int kLongestUnwatchedWaitMs = 60000;
  // How many rectangles the window system takes in one frame at little cost each.
  virtual int MostRectsPerFrame() const { return DirtyRects::kMostRects; }
  // pctMaze is the window's frame from now on (again after a resize): the backend makes what it
  // shows from it, and may hand it a buffer of its own to draw in.
  virtual void CreateFramebuffer(RasterSurface& surface) = 0;
  // Puts the rectangles of the frame on the window. `before_wait`: the program is about to wait,
  // so everything must be on its way now, also what the backend held back for its own pacing.
  virtual void Present(const DirtyRects& rects, bool before_wait) = 0;

  // --- other instances
  virtual SaverClaim ClaimFullScreenSaver() = 0;
  virtual bool AnotherInstanceRunning() = 0;
  // A top-level window with exactly this title (of another program), or 0.
  virtual Hwnd FindWindowTitled(const char* title) = 0;

  // --- the clock
  virtual float Timer() = 0;
  virtual double Monotonic() = 0;
};

}  // namespace quorvel
