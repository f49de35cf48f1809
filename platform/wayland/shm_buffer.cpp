#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace quorvel {
namespace {

constexpr int kBytesPerPixel = 4;

constexpr wl_buffer_listener kBufferListener = {
    .release = [](void* data,
                  wl_buffer* buffer) { static_cast<ShmBuffer*>(data)->Released(buffer); },
};

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height, const std::vector<PixelRect>& parts)
    : width_(width), buffers_(parts.size(), nullptr), held_(parts.size(), false) {
  if (width <= 0 || height <= 0) return;
  const std::size_t stride = static_cast<std::size_t>(width) * kBytesPerPixel;
  // The compositor checks a buffer's offset plus stride times height against the pool, which a
  // part away from the left edge exceeds by its offset into the row: one row more covers it.
  const std::size_t bytes = stride * (static_cast<std::size_t>(height) + 1);
  // A pool's size and every offset in it are 32-bit signed.
  if (bytes > static_cast<std::size_t>(INT_MAX)) return;
  const int fd = memfd_create("quorvel-frame", MFD_CLOEXEC);
  if (fd < 0) return;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return;
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
  close(fd);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const PixelRect& p = parts[i];
    if (p.Empty()) continue;
    const std::size_t offset =
        static_cast<std::size_t>(p.y) * stride + static_cast<std::size_t>(p.x) * kBytesPerPixel;
    buffers_[i] = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(offset), p.width, p.height,
                                            static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(buffers_[i], &kBufferListener, this);
  }
  // The buffers keep the memory; the pool is only how they were made.
  wl_shm_pool_destroy(pool);
  pixels_ = static_cast<uint32_t*>(memory);
  bytes_ = bytes;
}

bool ShmBuffer::Held() const {
  return std::find(held_.begin(), held_.end(), true) != held_.end();
}

void ShmBuffer::Released(wl_buffer* buffer) {
  const auto it = std::find(buffers_.begin(), buffers_.end(), buffer);
  if (it != buffers_.end()) held_[static_cast<std::size_t>(it - buffers_.begin())] = false;
}

ShmBuffer::~ShmBuffer() {
  for (wl_buffer* b : buffers_) {
    if (b != nullptr) wl_buffer_destroy(b);
  }
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
}

}  // namespace quorvel
