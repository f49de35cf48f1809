// A System V shared-memory segment that the X server has attached as well, so that an image in it
// reaches the window without its pixels crossing the connection (MIT-SHM). Made only when the
// server offers the extension and can really reach the segment: a server on another machine, or
// in another IPC namespace, cannot, and the caller then keeps its pixels in ordinary memory.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <memory>

namespace quorvel {

class ShmSegment {
 public:
  // `probe` is a drawable of the given depth on the screen the segment's images are for.
  static std::unique_ptr<ShmSegment> Create(Display* display, Drawable probe, Visual* visual,
                                            int depth, std::size_t bytes);
  ~ShmSegment();
  ShmSegment(const ShmSegment&) = delete;
  ShmSegment& operator=(const ShmSegment&) = delete;

  XShmSegmentInfo* Info() { return &info_; }
  char* Data() { return info_.shmaddr; }

 private:
  explicit ShmSegment(Display* display) : display_(display) {}
  // Asks the server for one pixel of a scratch pixmap through the segment: this fails unless
  // the server has really attached it.
  bool ServerReaches(Drawable probe, Visual* visual, int depth);

  Display* display_;
  XShmSegmentInfo info_{};
  bool attached_ = false;
};

}  // namespace quorvel
