// One image of the saver's frame: shared memory in XRGB8888 and a wl_buffer over each output's
// part of it (same memory, an offset and the whole row stride), so every output shows its part of
// the one maze without a copy. A part is held from its attach until the compositor releases it;
// the memory under a held part must not be written.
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
  // The wl_buffer showing part i; null for an empty part or one the buffer was not made for.
  wl_buffer* Part(std::size_t i) const { return i < buffers_.size() ? buffers_[i] : nullptr; }
  // Part i was attached to a surface: held until the compositor releases it.
  void Hold(std::size_t i) { held_[i] = true; }
  // Some part is held, so no pixel of the image may be written.
  bool Held() const;
  void Released(wl_buffer* buffer);

 private:
  uint32_t* pixels_ = nullptr;
  std::size_t bytes_ = 0;
  int width_ = 0;
  std::vector<wl_buffer*> buffers_;
  std::vector<bool> held_;
};

}  // namespace quorvel
