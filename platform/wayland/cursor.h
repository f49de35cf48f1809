// The pointer's look over the saver's views: the cursor theme's arrow, sharp at the raster's
// scale, or none while the saver hides it.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>

namespace quorvel {

class WaylandCursor {
 public:
  // `scale`: the raster's pixels per logical pixel at the start. Without `shm` there is no arrow.
  WaylandCursor(wl_compositor* compositor, wl_shm* shm, int scale);
  ~WaylandCursor();
  WaylandCursor(const WaylandCursor&) = delete;
  WaylandCursor& operator=(const WaylandCursor&) = delete;

  // Sets the pointer's look over the surface it entered with `serial`, for a raster of `scale`.
  void Show(wl_pointer* pointer, uint32_t serial, bool hidden, int scale);

 private:
  wl_cursor_theme* theme_ = nullptr;
  wl_surface* surface_ = nullptr;
};

}  // namespace quorvel
