// The saver's views: one xdg toplevel for the output it fills (fullscreen there) or one for the
// window, showing its part of the raster. A view records what the compositor asks of
// it (the size, a commit that answers a configure, being drawn anew on an output it entered) and
// hands those to the backend; its frame callback and its damage are the presentation's.
#pragma once

#include <wayland-client.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/frame_pacer.h"

struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;

namespace quorvel {

class Output;
class View;

// What the compositor asks of the views, as they report it.
class ViewEvents {
 public:
  virtual ~ViewEvents() = default;
  // The compositor configured the view (acknowledged already); it wants a commit.
  virtual void Configured(View& view) = 0;
  // The view arrived on an output, which need not draw it without new damage.
  virtual void Entered(View& view) = 0;
  virtual void CloseRequested() = 0;
};

// Damage rectangles a commit carries: the compositor pays for each one as well as for its pixels,
// and more than a few dozen cost it more than the larger area of coarser tiles.
constexpr int kMostDamage = 32;

struct ViewSetup {
  wl_compositor* compositor = nullptr;
  xdg_wm_base* wm_base = nullptr;
  Output* output = nullptr;  // the output it fills; none for a window or the only surface
  bool fullscreen = true;
  std::size_t part = 0;
  int scale = 1;
  const std::string* title = nullptr;
};

class View {
 public:
  View(const ViewSetup& setup, ViewEvents& events);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  wl_surface* Surface() const { return surface_; }
  Output* FilledOutput() const { return output_; }
  void SetTitle(const std::string& title);

  // The toplevel's last configured size in logical pixels, 0 where the compositor left it to us.
  int32_t AskedWidth() const { return asked_width_; }
  int32_t AskedHeight() const { return asked_height_; }
  bool Configured() const { return configured_; }

  // The protocol's callbacks; public only so that the listener tables can reach them.
  void ToplevelConfigure(int32_t width, int32_t height);
  void SurfaceConfigure(uint32_t serial);
  void SurfaceEntered() { events_.Entered(*this); }
  void ToplevelClose() { events_.CloseRequested(); }

  std::size_t part;  // its part of the raster
  // What the presentation keeps of it.
  wl_callback* frame = nullptr;  // the frame callback asked with the last commit, until done
  FramePacer::Clock::time_point frame_asked{};
  // Since when a frame has been asked for and none was done (a callback given up on and asked
  // again keeps the moment of the first).
  std::optional<FramePacer::Clock::time_point> frame_missing_since;
  bool unanswered = false;  // a configure waits for a commit
  FramePacer damage{std::chrono::nanoseconds::zero(), kMostDamage};

 private:
  ViewEvents& events_;
  Output* output_;
  wl_surface* surface_;
  xdg_surface* xdg_;
  xdg_toplevel* toplevel_;
  bool configured_ = false;
  int32_t asked_width_ = 0;
  int32_t asked_height_ = 0;
};

}  // namespace quorvel
