/*
 * Alternates drawing between two shared-memory images. A frame goes out by calling Attach for each
 * part; Switching then stays true until Switch, which needs the other image free, either because
 * the compositor released it or because ReplaceOther put a new one there.
 */
#include "platform/wayland/frame_buffers.h"

#include <algorithm>

namespace quorvel {

FrameBuffers::FrameBuffers(wl_shm* shm, int width, int height, const std::vector<PixelRect>& parts)
    : shm_(shm), parts_(parts), width_(width), height_(height) {
  for (auto& image : images_) image = std::make_unique<ShmBuffer>(shm, width, height, parts);
  // The second image starts blank: its first switch copies the whole picture.
  since_switch_.Changed(PixelRect{0, 0, width, height});
}

bool FrameBuffers::Usable() const {
  return images_[0]->Usable() && images_[1]->Usable();
}

wl_buffer* FrameBuffers::Attach(std::size_t i) {
  ShmBuffer& drawn = *images_[drawn_];
  wl_buffer* buffer = drawn.Part(i);
  // An empty part leaves the image unmarked, so a frame with nothing but empty parts asks for no
  // switch.
  if (buffer == nullptr) return nullptr;
  drawn.Hold(i);
  attached_ = true;
  return buffer;
}

void FrameBuffers::ReplaceOther() {
  std::unique_ptr<ShmBuffer>& other = images_[1 - drawn_];
  other.reset();
  other = std::make_unique<ShmBuffer>(shm_, width_, height_, parts_);
  // The new image has none of the picture, so the next switch must copy all of it.
  since_switch_.Changed(PixelRect{0, 0, width_, height_});
}

uint32_t* FrameBuffers::Switch() {
  attached_ = false;
  const ShmBuffer& from = Drawn();
  const ShmBuffer& to = Other();
  const std::size_t stride = static_cast<std::size_t>(from.Stride());
  for (const PixelRect& r : since_switch_.Take(FramePacer::Clock::now())) {
    // Tiles may reach past the image's edges.
    const int x1 = std::max(r.x, 0);
    const int y1 = std::max(r.y, 0);
    const int x2 = std::min(r.x + r.width, width_);
    const int y2 = std::min(r.y + r.height, height_);
    if (x2 <= x1) continue;
    for (int y = y1; y < y2; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x1);
      std::copy_n(from.Pixels() + at, x2 - x1, to.Pixels() + at);
    }
  }
  // The roles swap only after the copying, since Drawn and Other both follow this index.
  drawn_ = 1 - drawn_;
  return Drawn().Pixels();
}

}  // namespace quorvel
