// The one frame buffer of the saver: shared memory the raster draws into in XRGB8888, and a
// wl_buffer over each output's part of it (same memory, an offset and the whole row stride), so
// every output shows its part of the one maze without a copy.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <vector>

#include "engine/raster.h"

namespace quorvel {

// wl_shm's XRGB8888: blue in the low byte; the unused top byte set, as an opaque alpha would be.
constexpr PixelFormat kXrgb8888{16, 8, 0, 0xFF000000U};

class ShmBuffer {
 public:
  // A width x height image; `parts` lie inside it. Not Usable when the memory cannot be had.
  ShmBuffer(wl_shm* shm, int width, int height, const std::vector<PixelRect>& parts);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  bool Usable() const { return pixels_ != nullptr; }
  uint32_t* Pixels() const { return pixels_; }
  int Stride() const { return width_; }  // in pixels
  // The wl_buffer showing part i; null for an empty part.
  wl_buffer* Part(std::size_t i) const { return buffers_[i]; }

 private:
  uint32_t* pixels_ = nullptr;
  std::size_t bytes_ = 0;
  int width_ = 0;
  std::vector<wl_buffer*> buffers_;
};

}  // namespace quorvel
