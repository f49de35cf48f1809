/*
 * Loads the cursor theme and one surface up front, then puts the arrow on that surface each time
 * Show is called. Whatever is absent, be it theme, arrow or surface, leads to the same result as
 * hiding: no pointer image.
 */
#include "platform/wayland/cursor.h"

#include <climits>

namespace quorvel {
namespace {

constexpr int kCursorSize = 24;
constexpr const char* kCursorName = "left_ptr";

}  // namespace

WaylandCursor::WaylandCursor(wl_compositor* compositor, wl_shm* shm, int scale) {
  // At scale 2 the theme is loaded at 48 pixels, which the buffer scale shows as 24 logical ones.
  if (shm != nullptr) theme_ = wl_cursor_theme_load(nullptr, kCursorSize * scale, shm);
  if (compositor != nullptr) surface_ = wl_compositor_create_surface(compositor);
}

WaylandCursor::~WaylandCursor() {
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
}

void WaylandCursor::Show(wl_pointer* pointer, uint32_t serial, bool hidden, int scale) {
  wl_cursor* cursor = theme_ != nullptr ? wl_cursor_theme_get_cursor(theme_, kCursorName) : nullptr;
  if (hidden || cursor == nullptr || cursor->image_count == 0 || surface_ == nullptr) {
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    return;
  }
  wl_cursor_image* image = cursor->images[0];
  wl_surface_set_buffer_scale(surface_, scale);
  wl_surface_attach(surface_, wl_cursor_image_get_buffer(image), 0, 0);
  wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(surface_);
  // The hotspot is given in surface coordinates, not buffer pixels: 8 at scale 2 becomes 4.
  wl_pointer_set_cursor(pointer, serial, surface_, static_cast<int32_t>(image->hotspot_x) / scale,
                        static_cast<int32_t>(image->hotspot_y) / scale);
}

}  // namespace quorvel
