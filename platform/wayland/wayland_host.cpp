#include "platform/wayland/wayland_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstring>

#include "shell/program_end.h"
#include "xdg-output-client.h"
#include "xdg-shell-client.h"

namespace quorvel {
namespace {

constexpr uint32_t kCompositorVersion = 4;  // damage_buffer
constexpr uint32_t kShmVersion = 1;
constexpr uint32_t kWmBaseVersion = 1;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 2;  // scale and done
constexpr uint32_t kOutputDoneSince = 2;
constexpr uint32_t kOutputManagerVersion = 2;
constexpr uint32_t kDamageBufferSince = 4;
constexpr const char* kAppId = "quorvel";
// The windowed mode's title, whatever the core names the saver window.
constexpr const char* kWindowedTitle = "Quorvel";
// A window whose size nobody chose.
constexpr int kDefaultWindowWidth = 800;
constexpr int kDefaultWindowHeight = 600;
constexpr int kCursorSize = 24;
constexpr const char* kCursorName = "left_ptr";
constexpr int kIdlePollMs = 100;
constexpr int kDialogPollMs = 10;  // the toolkit's own connection is not among the polled files
// The per-step pump asks the compositor for news at most this often.
constexpr std::chrono::milliseconds kReadInterval{1};
// A frame callback that has not come by then is not waited for any longer. A compositor may drop
// the callback of a commit it never showed (a surface moved to its output meanwhile) and, seeing
// no new damage, never render that output again.
constexpr std::chrono::milliseconds kLongestFrameWait{50};
// How long drawing waits for the compositor to let go of the image to be drawn into next.
constexpr std::chrono::milliseconds kLongestReleaseWait{100};

WaylandHost& Of(void* data) {
  return *static_cast<WaylandHost*>(data);
}

constexpr wl_registry_listener kRegistryListener = {
    .global = [](void* data, wl_registry* registry, uint32_t name, const char* interface,
                 uint32_t version) { Of(data).Global(registry, name, interface, version); },
    .global_remove = [](void* data, wl_registry*, uint32_t name) { Of(data).GlobalRemove(name); },
};

constexpr xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

}  // namespace

struct WaylandHost::Output {
  WaylandHost* host = nullptr;
  uint32_t name = 0;  // its global's
  uint32_t version = 0;
  wl_output* output = nullptr;
  zxdg_output_v1* xdg = nullptr;
  bool done = false;     // its description is complete
  bool removed = false;  // its global is gone
  // From wl_output, used when the compositor has no xdg-output.
  int32_t x = 0, y = 0, mode_width = 0, mode_height = 0, scale = 1;
  // From xdg-output.
  bool logical_known = false;
  int32_t logical_x = 0, logical_y = 0, logical_width = 0, logical_height = 0;

  // Until its description is complete an output takes no place (an empty part).
  bool Ready() const {
    return (done || version < kOutputDoneSince) && (xdg == nullptr || logical_known);
  }

  OutputPlace Place() const {
    if (!Ready()) return {0, 0, 0, 0, 1};
    const int s = std::max(scale, 1);
    if (logical_known) return {logical_x, logical_y, logical_width, logical_height, s};
    return {x, y, mode_width / s, mode_height / s, s};
  }
};

// Damage rectangles a commit carries: the compositor pays for each one as well as for its pixels,
// and more than a few dozen cost it more than the larger area of coarser tiles.
constexpr int kMostDamage = 32;

struct WaylandHost::View {
  WaylandHost* host = nullptr;
  Output* output = nullptr;  // the output it fills; none for a window or the only surface
  wl_surface* surface = nullptr;
  xdg_surface* xdg = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wl_callback* frame = nullptr;
  FramePacer::Clock::time_point frame_asked{};
  std::size_t part = 0;  // its part of the raster
  uint64_t commits = 0;  // of a buffer
  bool configured = false;
  int32_t asked_width = 0, asked_height = 0;  // the last toplevel configure
  FramePacer damage{std::chrono::nanoseconds::zero(), kMostDamage};
};

namespace {

WaylandHost::View& ViewOf(void* data) {
  return *static_cast<WaylandHost::View*>(data);
}

constexpr wl_output_listener kOutputListener = {
    .geometry =
        [](void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
           const char*, int32_t) {
          auto& o = *static_cast<WaylandHost::Output*>(data);
          o.x = x;
          o.y = y;
        },
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
          if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
          auto& o = *static_cast<WaylandHost::Output*>(data);
          o.mode_width = width;
          o.mode_height = height;
        },
    .done =
        [](void* data, wl_output*) {
          auto& o = *static_cast<WaylandHost::Output*>(data);
          o.done = true;
          o.host->OutputDone();
        },
    .scale = [](void* data, wl_output*,
                int32_t factor) { static_cast<WaylandHost::Output*>(data)->scale = factor; },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

constexpr zxdg_output_v1_listener kXdgOutputListener = {
    .logical_position =
        [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
          auto& o = *static_cast<WaylandHost::Output*>(data);
          o.logical_known = true;
          o.logical_x = x;
          o.logical_y = y;
        },
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
          auto& o = *static_cast<WaylandHost::Output*>(data);
          o.logical_known = true;
          o.logical_width = width;
          o.logical_height = height;
        },
    .done = [](void* data,
               zxdg_output_v1*) { static_cast<WaylandHost::Output*>(data)->host->OutputDone(); },
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

constexpr xdg_surface_listener kXdgSurfaceListener = {
    .configure =
        [](void* data, xdg_surface*, uint32_t serial) {
          auto& view = ViewOf(data);
          view.host->SurfaceConfigure(view, serial);
        },
};

constexpr xdg_toplevel_listener kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
          auto& view = ViewOf(data);
          view.host->ToplevelConfigure(view, width, height);
        },
    .close = [](void* data, xdg_toplevel*) { ViewOf(data).host->ToplevelClose(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

constexpr wl_surface_listener kSurfaceListener = {
    .enter =
        [](void* data, wl_surface*, wl_output*) {
          auto& view = ViewOf(data);
          view.host->SurfaceEntered(view);
        },
    .leave = [](void*, wl_surface*, wl_output*) {},
};

constexpr wl_callback_listener kFrameListener = {
    .done =
        [](void* data, wl_callback*, uint32_t) {
          auto& view = ViewOf(data);
          view.host->FrameDone(view);
        },
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int x1 = std::max(a.x, b.x);
  const int y1 = std::max(a.y, b.y);
  const int x2 = std::min(a.x + a.width, b.x + b.width);
  const int y2 = std::min(a.y + a.height, b.y + b.height);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

}  // namespace

WaylandHost::WaylandHost(wl_display* display, const WaylandLaunch& launch, DialogViews& dialogs)
    : display_(display),
      command_line_(launch.command_line),
      windowed_(launch.windowed),
      window_width_(launch.window_width > 0 ? launch.window_width : kDefaultWindowWidth),
      window_height_(launch.window_height > 0 ? launch.window_height : kDefaultWindowHeight),
      dialogs_(dialogs),
      random_(static_cast<uint32_t>(getpid())) {
  // The windowed mode is no screen saver: it neither counts as one nor is stopped by one.
  if (!windowed_) lock_.emplace();
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  wl_display_roundtrip(display_);
  for (auto& o : outputs_) WatchOutput(*o);
  started_ = true;
  // The outputs' own events, then those of their xdg-output objects.
  wl_display_roundtrip(display_);
  wl_display_roundtrip(display_);
  LayOut();
  outputs_changed_ = false;
  if (shm_ != nullptr) {
    cursor_theme_ = wl_cursor_theme_load(nullptr, kCursorSize * layout_.scale, shm_);
  }
  if (compositor_ != nullptr) cursor_surface_ = wl_compositor_create_surface(compositor_);
  if (compositor_ == nullptr || shm_ == nullptr || wm_base_ == nullptr) {
    // Without these nothing can be shown; a saver window that was to be shown ends at once.
    connection_lost_ = true;
  }
}

WaylandHost::~WaylandHost() {
  DestroyViews();
  buffer_.reset();
  seat_.reset();
  if (cursor_surface_ != nullptr) wl_surface_destroy(cursor_surface_);
  if (cursor_theme_ != nullptr) wl_cursor_theme_destroy(cursor_theme_);
  for (auto& o : outputs_) DestroyOutput(*o);
  if (output_manager_ != nullptr) zxdg_output_manager_v1_destroy(output_manager_);
  if (wm_base_ != nullptr) xdg_wm_base_destroy(wm_base_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void WaylandHost::Global(wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version) {
  const auto bind = [&](const wl_interface* type, uint32_t wanted) {
    return wl_registry_bind(registry, name, type, std::min(version, wanted));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor_version_ = std::min(version, kCompositorVersion);
    compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, kShmVersion));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    wm_base_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, kWmBaseVersion));
    xdg_wm_base_add_listener(wm_base_, &kWmBaseListener, this);
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    output_manager_ = static_cast<zxdg_output_manager_v1*>(
        bind(&zxdg_output_manager_v1_interface, kOutputManagerVersion));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto o = std::make_unique<Output>();
    o->host = this;
    o->name = name;
    o->version = std::min(version, kOutputVersion);
    o->output = static_cast<wl_output*>(bind(&wl_output_interface, kOutputVersion));
    wl_output_add_listener(o->output, &kOutputListener, o.get());
    if (started_) WatchOutput(*o);
    outputs_.push_back(std::move(o));
    outputs_changed_ = true;
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr) {
    seat_ = std::make_unique<Seat>(
        display_, static_cast<wl_seat*>(bind(&wl_seat_interface, kSeatVersion)), windowed_, inputs_,
        [this](wl_surface* s) { return OriginOf(s); }, [this] { ApplyCursor(); });
  }
}

void WaylandHost::GlobalRemove(uint32_t name) {
  for (auto& o : outputs_) {
    if (o->name != name) continue;
    o->removed = true;
    outputs_changed_ = true;
  }
}

void WaylandHost::WatchOutput(Output& output) {
  if (output_manager_ == nullptr || output.xdg != nullptr) return;
  output.xdg = zxdg_output_manager_v1_get_xdg_output(output_manager_, output.output);
  zxdg_output_v1_add_listener(output.xdg, &kXdgOutputListener, &output);
}

void WaylandHost::DestroyOutput(Output& output) {
  std::erase_if(views_, [&](const std::unique_ptr<View>& v) {
    if (v->output != &output) return false;
    DestroyView(*v);
    return true;
  });
  if (output.xdg != nullptr) zxdg_output_v1_destroy(output.xdg);
  wl_output_destroy(output.output);
}

void WaylandHost::LayOut() {
  places_.clear();
  for (const auto& o : outputs_) places_.push_back(o->Place());
  layout_ = LayOutOutputs(places_);
  size_ = {layout_.width, layout_.height};
}

void WaylandHost::FollowOutputs() {
  outputs_changed_ = false;
  bool removed = false;
  for (auto it = outputs_.begin(); it != outputs_.end();) {
    if (!(*it)->removed) {
      ++it;
      continue;
    }
    DestroyOutput(**it);
    it = outputs_.erase(it);
    removed = true;
  }
  // A window keeps the size the compositor gives it, wherever the outputs lie.
  if (windowed_) return;
  std::vector<OutputPlace> places;
  for (const auto& o : outputs_) places.push_back(o->Place());
  // A repeated description that changes nothing keeps the running maze.
  if (!removed && places == places_) return;
  const ClientSize old_size = size_;
  const std::vector<PixelRect> old_parts = layout_.parts;
  LayOut();
  const bool any_part = std::any_of(layout_.parts.begin(), layout_.parts.end(),
                                    [](const PixelRect& p) { return !p.Empty(); });
  const bool only_surface = views_.size() == 1 && views_[0]->output == nullptr;
  if (!any_part && only_surface) {
    // Still no output to fill: the only surface keeps following the compositor's size.
    size_ = old_size;
    layout_.parts = old_parts;
    return;
  }
  // Views not made yet are made for the new layout; a closed saver shows nothing again.
  if (events_ == nullptr || views_pending_ || closed_) return;
  std::erase_if(views_, [&](const std::unique_ptr<View>& v) {
    const auto it = std::find_if(outputs_.begin(), outputs_.end(),
                                 [&](const auto& o) { return o.get() == v->output; });
    const std::size_t part = static_cast<std::size_t>(it - outputs_.begin());
    if (v->output == nullptr ? any_part : layout_.parts[part].Empty()) {
      DestroyView(*v);
      return true;
    }
    if (v->output != nullptr) v->part = part;
    return false;
  });
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    if (layout_.parts[i].Empty()) continue;
    const bool shown = std::any_of(views_.begin(), views_.end(),
                                   [&](const auto& v) { return v->output == outputs_[i].get(); });
    if (!shown) MakeView(outputs_[i].get(), i);
  }
  if (views_.empty()) {
    layout_.parts.assign(1, PixelRect{0, 0, size_.width, size_.height});
    MakeView(nullptr, 0);
  }
  // Takes effect with the first commit of the new buffer.
  for (auto& v : views_) wl_surface_set_buffer_scale(v->surface, layout_.scale);
  buffer_stale_ = true;
  inputs_.push_back(SaverInput::Resize);
  wl_display_flush(display_);
}

std::optional<std::pair<double, double>> WaylandHost::OriginOf(wl_surface* surface) const {
  for (const auto& v : views_) {
    if (v->surface != surface) continue;
    const PixelRect& part = layout_.parts[v->part];
    return std::pair<double, double>{
        layout_.origin_x + static_cast<double>(part.x) / layout_.scale,
        layout_.origin_y + static_cast<double>(part.y) / layout_.scale};
  }
  return std::nullopt;
}

int32_t WaylandHost::GetVersionExA(OsVersionInfo& info) {
  info.dwPlatformId = kVerPlatformWin32Nt;
  return 1;
}

SaverClaim WaylandHost::ClaimFullScreenSaver() {
  // The windowed mode is no screen saver.
  if (windowed_) return SaverClaim::Claimed;
  return saver_lock_.Claim();
}

bool WaylandHost::AnotherInstanceRunning() {
  return lock_.has_value() && lock_->AnotherMayRun();
}

Hwnd WaylandHost::FindWindowA(const char* title) {
  return TitleLock::HeldElsewhere(title) ? kSaverHandle : 0;
}

int32_t WaylandHost::ShowCursor(bool show) {
  cursor_counter_ += show ? 1 : -1;
  ApplyCursor();
  return cursor_counter_;
}

void WaylandHost::ApplyCursor() {
  wl_pointer* pointer = seat_ != nullptr ? seat_->PointerOver() : nullptr;
  if (pointer == nullptr) return;
  // A window among others keeps the user's pointer.
  const bool hidden = cursor_counter_ < 0 && !windowed_;
  wl_cursor* cursor =
      cursor_theme_ != nullptr ? wl_cursor_theme_get_cursor(cursor_theme_, kCursorName) : nullptr;
  if (hidden || cursor == nullptr || cursor->image_count == 0 || cursor_surface_ == nullptr) {
    wl_pointer_set_cursor(pointer, seat_->EnterSerial(), nullptr, 0, 0);
  } else {
    wl_cursor_image* image = cursor->images[0];
    wl_surface_set_buffer_scale(cursor_surface_, layout_.scale);
    wl_surface_attach(cursor_surface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(cursor_surface_, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cursor_surface_);
    wl_pointer_set_cursor(pointer, seat_->EnterSerial(), cursor_surface_,
                          static_cast<int32_t>(image->hotspot_x) / layout_.scale,
                          static_cast<int32_t>(image->hotspot_y) / layout_.scale);
  }
  wl_display_flush(display_);
}

void WaylandHost::CreateSaverWindow(SaverWindowEvents& events) {
  assert(events_ == nullptr && "the saver window is created once");
  events_ = &events;
  if (windowed_) {
    // The raster keeps the outputs' scale, so the window is sharp on a HiDPI output too.
    size_ = {window_width_ * layout_.scale, window_height_ * layout_.scale};
  }
}

void WaylandHost::ShowSaverWindow() {
  activation_pending_ = true;
  // Made from the first pump, after Main has returned and the title is known.
  views_pending_ = true;
}

void WaylandHost::SetSaverTitle(const std::string& title) {
  // The windowed mode is no screen saver: a running saver must not find it by its title.
  if (!windowed_) title_lock_.Hold(title);
  title_ = windowed_ ? kWindowedTitle : title;
  for (auto& v : views_) xdg_toplevel_set_title(v->toplevel, title_.c_str());
}

void WaylandHost::CreateViews() {
  views_pending_ = false;
  if (connection_lost_ || closed_) return;
  bool any = false;
  if (!windowed_) {
    // An output whose description is not complete yet has no part; it gets a view when it is.
    for (std::size_t i = 0; i < layout_.parts.size(); ++i) {
      if (layout_.parts[i].Empty()) continue;
      MakeView(outputs_[i].get(), i);
      any = true;
    }
  }
  if (!any) {
    // A window, or a saver on a compositor that names no output: one surface that follows the
    // size the compositor gives it.
    layout_.parts.assign(1, PixelRect{0, 0, size_.width, size_.height});
    MakeView(nullptr, 0);
  }
  wl_display_flush(display_);
}

WaylandHost::View& WaylandHost::MakeView(Output* output, std::size_t part) {
  auto v = std::make_unique<View>();
  v->host = this;
  v->output = output;
  v->part = part;
  v->surface = wl_compositor_create_surface(compositor_);
  wl_surface_add_listener(v->surface, &kSurfaceListener, v.get());
  v->xdg = xdg_wm_base_get_xdg_surface(wm_base_, v->surface);
  xdg_surface_add_listener(v->xdg, &kXdgSurfaceListener, v.get());
  v->toplevel = xdg_surface_get_toplevel(v->xdg);
  xdg_toplevel_add_listener(v->toplevel, &kToplevelListener, v.get());
  xdg_toplevel_set_title(v->toplevel, title_.c_str());
  xdg_toplevel_set_app_id(v->toplevel, kAppId);
  if (!windowed_) {
    xdg_toplevel_set_fullscreen(v->toplevel, output != nullptr ? output->output : nullptr);
  }
  wl_surface_set_buffer_scale(v->surface, layout_.scale);
  wl_surface_commit(v->surface);
  views_.push_back(std::move(v));
  return *views_.back();
}

void WaylandHost::DestroyView(View& view) {
  if (view.frame != nullptr) wl_callback_destroy(view.frame);
  xdg_toplevel_destroy(view.toplevel);
  xdg_surface_destroy(view.xdg);
  wl_surface_destroy(view.surface);
}

void WaylandHost::DestroyViews() {
  for (auto& v : views_) DestroyView(*v);
  views_.clear();
  wl_display_flush(display_);
}

void WaylandHost::ToplevelConfigure(View& view, int32_t width, int32_t height) {
  view.asked_width = width;
  view.asked_height = height;
}

void WaylandHost::SurfaceConfigure(View& view, uint32_t serial) {
  xdg_surface_ack_configure(view.xdg, serial);
  view.configured = true;
  // Only a single surface follows the compositor's size; the outputs' parts keep the layout.
  const bool follows = views_.size() == 1 && layout_.parts.size() == 1;
  if (follows && view.asked_width > 0 && view.asked_height > 0) {
    const ClientSize asked{view.asked_width * layout_.scale, view.asked_height * layout_.scale};
    if (asked.width != size_.width || asked.height != size_.height) {
      size_ = asked;
      layout_.parts[0] = PixelRect{0, 0, size_.width, size_.height};
      inputs_.push_back(SaverInput::Resize);
    }
  }
  // A configure asks for a commit; the whole part is shown again.
  view.damage.Changed(WholePart(view));
  const uint64_t commits = view.commits;
  Commit(FramePacer::Clock::now(), false);
  // A frame that waits for the other image: a commit of what the surface shows already answers
  // the configure, and a compositor may hold the buffers it shows until then.
  if (view.commits == commits && buffer_ != nullptr) {
    wl_surface_commit(view.surface);
    wl_display_flush(display_);
  }
}

void WaylandHost::SurfaceEntered(View& view) {
  // A compositor need not draw a surface that arrives on an output anew: the whole part is
  // committed again, or what was never damaged there would stay unseen.
  view.damage.Changed(WholePart(view));
  Commit(FramePacer::Clock::now(), false);
}

void WaylandHost::ToplevelClose() {
  inputs_.push_back(SaverInput::Close);
}

void WaylandHost::FrameDone(View& view) {
  wl_callback_destroy(view.frame);
  view.frame = nullptr;
}

void WaylandHost::AttachSurface(RasterSurface& surface) {
  surface_ = &surface;
  if (surface.HasBuffer()) surface.DetachBuffer();
  buffer_.reset();
  buffer_stale_ = false;
  if (!connection_lost_ && shm_ != nullptr) {
    // The surface's size is the window's: a window that was resized meanwhile has a new size
    // already, and the next cycle asks for it.
    std::vector<PixelRect> parts = layout_.parts;
    for (PixelRect& p : parts) p = Intersect(p, PixelRect{0, 0, surface.Width(), surface.Height()});
    buffer_ = std::make_unique<FrameBuffers>(shm_, surface.Width(), surface.Height(), parts);
    if (buffer_->Usable()) {
      surface.AttachBuffer(buffer_->Pixels(), buffer_->Stride(), kXrgb8888);
    } else {
      buffer_.reset();
    }
  }
  surface.SetPresenter(this);
  flip_waiting_since_.reset();
  for (auto& v : views_) v->damage.Changed(WholePart(*v));
  Commit(FramePacer::Clock::now(), true);
  AwaitDrawable(false);
}

void WaylandHost::Changed(const PixelRect& rect) {
  if (buffer_ != nullptr) buffer_->Changed(rect);
  for (auto& v : views_) {
    const PixelRect& part = layout_.parts[v->part];
    const PixelRect r = Intersect(rect, part);
    if (!r.Empty()) v->damage.Changed(PixelRect{r.x - part.x, r.y - part.y, r.width, r.height});
  }
}

PixelRect WaylandHost::WholePart(const View& view) const {
  const PixelRect& part = layout_.parts[view.part];
  return PixelRect{0, 0, part.width, part.height};
}

bool WaylandHost::Due(const View& view, FramePacer::Clock::time_point now) const {
  if (!view.configured || !view.damage.Pending()) return false;
  return view.frame == nullptr || now - view.frame_asked >= kLongestFrameWait;
}

void WaylandHost::Commit(FramePacer::Clock::time_point now, bool may_wait) {
  // Until the switch the image drawn into is the compositor's: the frame waits, its changes keep
  // gathering.
  if (buffer_ == nullptr || buffer_->Switching() || closed_ || buffer_stale_) return;
  // One commit per frame the compositor shows: changes made meanwhile wait in the pacer and go
  // with the next.
  if (std::none_of(views_.begin(), views_.end(), [&](const auto& v) { return Due(*v, now); })) {
    return;
  }
  if (!buffer_->CanSwitch() && !may_wait) {
    // Drawing would wait for the compositor to let go of the other image: while the engine runs
    // the frame waits for a wait of the engine's own, a display frame at most.
    if (!flip_waiting_since_.has_value()) flip_waiting_since_ = now;
    if (now - *flip_waiting_since_ < FramePacer::kDefaultFrame) return;
  }
  flip_waiting_since_.reset();
  // Every view shows the new image, also those with nothing new: a compositor may hold each
  // surface's buffer until it is replaced, and the other image is drawn into next.
  for (auto& v : views_) {
    if (v->configured) Commit(*v, now);
  }
  if (buffer_->CanSwitch()) surface_->MoveToBuffer(buffer_->Switch());
  wl_display_flush(display_);
}

void WaylandHost::Commit(View& view, FramePacer::Clock::time_point now) {
  DirtyRects rects = view.damage.Take(now);
  // A compositor lets go of the buffer a surface showed once it has drawn the new one, and it
  // draws only what is damaged: a view with nothing new damages one pixel.
  if (rects.rects.empty()) rects.rects.push_back(PixelRect{0, 0, 1, 1});
  wl_buffer* buffer = buffer_->Attach(view.part);
  if (buffer == nullptr) return;
  ++view.commits;
  wl_surface_attach(view.surface, buffer, 0, 0);
  for (const PixelRect& r : rects) {
    if (compositor_version_ >= kDamageBufferSince) {
      wl_surface_damage_buffer(view.surface, r.x, r.y, r.width, r.height);
    } else {
      wl_surface_damage(view.surface, 0, 0, INT32_MAX, INT32_MAX);
    }
  }
  if (view.frame != nullptr && now - view.frame_asked >= kLongestFrameWait) {
    wl_callback_destroy(view.frame);
    view.frame = nullptr;
  }
  if (view.frame == nullptr) {
    view.frame = wl_surface_frame(view.surface);
    view.frame_asked = now;
    wl_callback_add_listener(view.frame, &kFrameListener, &view);
  }
  wl_surface_commit(view.surface);
}

void WaylandHost::AwaitDrawable(bool deliver) {
  // The compositor lets go of the image it showed before once it has taken the new one: usually
  // within a round trip. Input keeps coming meanwhile; a close ends the wait.
  const auto until = FramePacer::Clock::now() + kLongestReleaseWait;
  while (buffer_ != nullptr && buffer_->Switching() && !buffer_->CanSwitch()) {
    if (closed_ || connection_lost_) return;
    if (!deliver && std::find(inputs_.begin(), inputs_.end(), SaverInput::Close) != inputs_.end()) {
      return;
    }
    const auto now = FramePacer::Clock::now();
    if (now >= until) {
      // Some compositors keep a buffer for reasons of their own (a surface in a pending change):
      // the saver lets go of that image and goes on in a new one.
      buffer_->ReplaceOther();
      break;
    }
    Read(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
    ReadSignals();
    if (outputs_changed_ && !connection_lost_) FollowOutputs();
    if (buffer_stale_) {
      // The images are made anew for the new layout; until then the raster keeps the picture in
      // memory of its own.
      surface_->DetachBuffer();
      buffer_.reset();
      return;
    }
    if (deliver) DeliverInputs();
  }
  if (buffer_ == nullptr || !buffer_->Switching()) return;
  if (!buffer_->Usable()) {
    // No memory for a new image: nothing more is shown.
    surface_->DetachBuffer();
    buffer_.reset();
    return;
  }
  surface_->MoveToBuffer(buffer_->Switch());
}

void WaylandHost::CloseSaverWindow() {
  closed_ = true;
  if (surface_ != nullptr) surface_->SetPresenter(nullptr);
  // The memory stays until the host ends: pctMaze may still point into it.
  DestroyViews();
}

bool WaylandHost::HasOpenWindows() {
  return (events_ != nullptr && !closed_) || dialogs_.Active();
}

bool WaylandHost::NothingPending() const {
  return inputs_.empty() && !activation_pending_ && !views_pending_;
}

bool WaylandHost::Read(int timeout_ms) {
  if (connection_lost_) return false;
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) break;
  }
  // Everything committed is on its way before any wait.
  wl_display_flush(display_);
  pollfd fds[] = {{wl_display_get_fd(display_), POLLIN, 0}, {signals_.Descriptor(), POLLIN, 0}};
  const int ready = poll(fds, signals_.Descriptor() >= 0 ? 2 : 1, timeout_ms);
  if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
    wl_display_read_events(display_);
  } else {
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0 || wl_display_get_error(display_) != 0) {
    connection_lost_ = true;
    const int error = wl_display_get_error(display_);
    lost_connection_ = std::strerror(error != 0 ? error : EPIPE);
    return false;
  }
  last_read_ = FramePacer::Clock::now();
  return true;
}

int WaylandHost::WaitLimitMs(int wanted_ms) const {
  int limit = dialogs_.Active() ? std::min(wanted_ms, kDialogPollMs) : wanted_ms;
  // Changes that wait for a frame callback go at the latest when it is no longer waited for.
  for (const auto& v : views_) {
    if (v->frame != nullptr && v->damage.Pending()) {
      limit = std::min(limit, static_cast<int>(kLongestFrameWait.count()));
    }
  }
  return limit;
}

void WaylandHost::WaitForEvents() {
  Commit(FramePacer::Clock::now(), true);
  AwaitDrawable(false);
  if (!NothingPending()) return;
  Read(WaitLimitMs(kIdlePollMs));
  ReadSignals();
  Commit(FramePacer::Clock::now(), false);
  AwaitDrawable(false);
}

void WaylandHost::WaitForInput(double max_seconds) {
  // The engine waits anyway: the frame goes now, and the wait for the other image is part of it.
  const auto start = FramePacer::Clock::now();
  Commit(start, true);
  AwaitDrawable(false);
  if (!NothingPending()) return;
  const auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(FramePacer::Clock::now() - start);
  Read(WaitLimitMs(std::max(0, WaitTimeoutMs(max_seconds) - static_cast<int>(spent.count()))));
  ReadSignals();
  // A frame callback may have woken the wait: what waited for it goes now.
  Commit(FramePacer::Clock::now(), false);
  AwaitDrawable(false);
}

void WaylandHost::PumpEvents() {
  // One reading of the clock serves the whole pump: the engine pumps once per step.
  const auto now = FramePacer::Clock::now();
  if (now - last_read_ >= kReadInterval) {
    Read(0);
    ReadSignals();
  }
  if (outputs_changed_ && !connection_lost_) FollowOutputs();
  // A compositor that went away takes the saver's windows with it.
  if (connection_lost_ && events_ != nullptr && !closed_ && inputs_.empty()) {
    inputs_.push_back(SaverInput::Close);
  }
  dialogs_.Iterate();
  if (views_pending_) CreateViews();
  Commit(now, false);
  AwaitDrawable(true);
  DeliverInputs();
  dialogs_.Deliver();
  if (activation_pending_ && events_ != nullptr) {
    activation_pending_ = false;
    events_->Activate();
  }
}

void WaylandHost::ReadSignals() {
  for (int n = signals_.Drain(); n > 0; --n) inputs_.push_back(SaverInput::Close);
}

void WaylandHost::DeliverInputs() {
  while (!inputs_.empty()) {
    const SaverInput input = inputs_.front();
    inputs_.pop_front();
    if (input == SaverInput::Close) {
      // A close before any saver window exists (a signal during start-up) still ends cleanly.
      if (events_ == nullptr) EndProgram();
      closed_ = true;
      if (surface_ != nullptr) surface_->SetPresenter(nullptr);
      events_->QueryUnload();
    }
    if (events_ == nullptr || closed_) continue;
    quorvel::Deliver(*events_, input);
  }
}

float WaylandHost::Timer() {
  return LocalSecondsSinceMidnight();
}

}  // namespace quorvel
