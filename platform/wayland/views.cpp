/*
 * Wraps one xdg toplevel and turns the compositor's events into calls on ViewEvents. The
 * constructor requests the window and commits it without a buffer; drawing starts elsewhere, after
 * the first configure. Listeners carry the View's own address, so it must not move while its
 * proxies live.
 */
#include "platform/wayland/views.h"

#include "platform/wayland/outputs.h"
#include "xdg-shell-client.h"

namespace quorvel {
namespace {

constexpr const char* kAppId = "quorvel";

View& Of(void* data) {
  return *static_cast<View*>(data);
}

constexpr xdg_surface_listener kXdgSurfaceListener = {
    .configure = [](void* data, xdg_surface*,
                    uint32_t serial) { Of(data).SurfaceConfigure(serial); },
};

// The empty handlers must stay: libwayland aborts when an event arrives for a null listener entry.
constexpr xdg_toplevel_listener kToplevelListener = {
    .configure = [](void* data, xdg_toplevel*, int32_t width, int32_t height,
                    wl_array*) { Of(data).ToplevelConfigure(width, height); },
    .close = [](void* data, xdg_toplevel*) { Of(data).ToplevelClose(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

constexpr wl_surface_listener kSurfaceListener = {
    .enter = [](void* data, wl_surface*, wl_output*) { Of(data).SurfaceEntered(); },
    .leave = [](void*, wl_surface*, wl_output*) {},
};

}  // namespace

View::View(const ViewSetup& setup, ViewEvents& events)
    : part(setup.part),
      events_(events),
      output_(setup.output),
      surface_(wl_compositor_create_surface(setup.compositor)),
      xdg_(xdg_wm_base_get_xdg_surface(setup.wm_base, surface_)),
      toplevel_(xdg_surface_get_toplevel(xdg_)) {
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  xdg_surface_add_listener(xdg_, &kXdgSurfaceListener, this);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, setup.title->c_str());
  xdg_toplevel_set_app_id(toplevel_, kAppId);
  if (setup.fullscreen) {
    // A null output leaves the choice of screen to the compositor.
    xdg_toplevel_set_fullscreen(toplevel_, output_ != nullptr ? output_->Proxy() : nullptr);
  }
  wl_surface_set_buffer_scale(surface_, setup.scale);
  wl_surface_commit(surface_);
}

View::~View() {
  if (frame != nullptr) wl_callback_destroy(frame);
  // xdg-shell demands this order: the role object goes before its xdg_surface, and that before the
  // wl_surface.
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdg_);
  wl_surface_destroy(surface_);
}

void View::SetTitle(const std::string& title) {
  xdg_toplevel_set_title(toplevel_, title.c_str());
}

void View::ToplevelConfigure(int32_t width, int32_t height) {
  // Only stored here; the xdg_surface configure that follows applies it. For a lone surface at
  // scale 2, 800 by 600 becomes a 1600 by 1200 raster.
  asked_width_ = width;
  asked_height_ = height;
}

void View::SurfaceConfigure(uint32_t serial) {
  // The ack must precede the commit that answers it; unanswered stays set until such a commit.
  xdg_surface_ack_configure(xdg_, serial);
  configured_ = true;
  unanswered = true;
  events_.Configured(*this);
}

}  // namespace quorvel
