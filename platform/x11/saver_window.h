// The saver's X window: its own full-screen or windowed window, or the window xscreensaver made
// for it; the preview's embedding in another program's window and its placement there; its
// pointer, title and size; and what the server reports about it (exposures, configures, its end
// or its parent's), passed on to BackendEvents.
#pragma once

#include <X11/Xlib.h>

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/linux/launch_args.h"
#include "platform/x11/on_top.h"
#include "platform/x11/x11_connection.h"
#include "shell/backend.h"

namespace quorvel {

class SaverWindow {
 public:
  // How the window is shown. A full-screen window becomes Embedded once it lives in a preview's
  // parent.
  enum class Role { FullScreen, Windowed, Embedded, Given };
  // The window's life: made, shown (the map waits for the next read of events, after the preview
  // has been reparented), and its end, by the saver (Closed) or by another program (Vanished).
  enum class Life { Unmade, Created, MapPending, Shown, Closed, Vanished };

  // `monitor`: the one monitor a full-screen window covers; nothing: the whole screen. `leader`:
  // the process of the saver the window belongs to (see OnTopWindow).
  SaverWindow(X11Connection& connection, const LaunchArgs& launch, std::optional<PixelRect> monitor,
              pid_t leader);
  SaverWindow(const SaverWindow&) = delete;
  SaverWindow& operator=(const SaverWindow&) = delete;

  WindowKind Kind() const;
  Window Id() const { return window_; }
  ClientSize Size() const { return size_; }
  Visual* WindowVisual() const { return visual_; }
  int Depth() const { return depth_; }
  GC Gc() const { return gc_; }
  // Made and not ended: something may be shown on it.
  bool Live() const {
    return life_ == Life::Created || life_ == Life::MapPending || life_ == Life::Shown;
  }
  // Another program owns the window, or one of its windows holds it: it may vanish at any moment,
  // so requests on it run in a trap and its end is noticed from DestroyNotify.
  bool MayVanish() const { return role_ == Role::Given || role_ == Role::Embedded; }
  // The map waits for the next read of events.
  bool MapPending() const { return life_ == Life::MapPending; }

  // `delete_window`: the close box's protocol atom.
  void Create(BackendEvents& events, Atom delete_window);
  void Show() { life_ = Own() ? Life::MapPending : Life::Shown; }
  void MapIfPending();
  void SetTitle(const std::string& title);
  void FillScreen();
  void Destroy();
  void SetPointerHidden(bool hidden);
  std::optional<Hwnd> Embed(Window parent);
  int32_t Place(const WindowPlacement& placement);

  // Follows the screen's new extent when the window covers it, or its monitor's new rectangle:
  // `monitor` when it changed, nothing to stay on the one it covers.
  void FollowScreenChange(const std::optional<PixelRect>& monitor);
  // Takes in an event about the window or its preview parent, or, for a full-screen window, about
  // the windows that could cover it; false when it is about none of them.
  bool Follow(const XEvent& event);
  // A locker's window covers the full-screen window: the saver ends, and lets go of the input.
  bool GaveWay() const { return gave_way_; }
  // An error of the saver's own requests that needs no attention: one on its own window sent
  // before another program's destruction of it was known.
  bool ExplainsError(const XErrorEvent& error) const;

  // Frees what the window holds on the server; call inside a trap, before the display closes.
  void Free();

 private:
  bool Own() const { return window_ != 0 && role_ != Role::Given; }
  void Adopt();
  void CreateOwn(Atom delete_window);
  void ApplyCursor();
  void FollowConfigure(const XConfigureEvent& event);
  // Where the full-screen window goes: its monitor, or the whole screen.
  PixelRect FullScreenRect() const;

  X11Connection& connection_;
  Display* display_;
  int screen_;
  Window root_;
  std::optional<unsigned long> given_window_;
  std::optional<WindowGeometry> geometry_;
  std::optional<PixelRect> monitor_;
  Role role_;
  Life life_ = Life::Unmade;
  BackendEvents* events_ = nullptr;
  Window window_ = 0;
  Window preview_parent_ = 0;
  Cursor blank_cursor_ = 0;
  GC gc_ = nullptr;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  ClientSize size_;
  bool pointer_hidden_ = false;
  OnTopWindow on_top_;
  bool gave_way_ = false;
};

}  // namespace quorvel
