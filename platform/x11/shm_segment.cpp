#include "platform/x11/shm_segment.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/x_error_trap.h"

namespace quorvel {
namespace {

constexpr int kOwnerReadWrite = 0600;
constexpr int kNoSegment = -1;
constexpr unsigned kProbeSide = 1;

}  // namespace

std::unique_ptr<ShmSegment> ShmSegment::Create(Display* display, Drawable probe, Visual* visual,
                                               int depth, std::size_t bytes) {
  if (bytes == 0 || XShmQueryExtension(display) == False) return nullptr;
  std::unique_ptr<ShmSegment> segment(new ShmSegment(display));
  XShmSegmentInfo& info = segment->info_;
  info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | kOwnerReadWrite);
  if (info.shmid == kNoSegment) return nullptr;
  void* address = shmat(info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {  // shmat's failure value
    shmctl(info.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  info.shmaddr = static_cast<char*>(address);
  info.readOnly = False;
  bool reached = false;
  {
    // A server that cannot reach the segment refuses the attachment with an error: expected, and
    // then the pixels stay in ordinary memory.
    XErrorTrap trap(display);
    const bool sent = XShmAttach(display, &info) != False;
    reached = sent && segment->ServerReaches(probe, visual, depth);
    segment->attached_ = sent && !trap.Failed();
  }
  // Marked for removal at once: the segment goes with the last process that detaches, even when
  // this one is killed.
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (!reached || !segment->attached_) return nullptr;
  return segment;
}

bool ShmSegment::ServerReaches(Drawable probe, Visual* visual, int depth) {
  XImage* image = XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap,
                                  info_.shmaddr, &info_, kProbeSide, kProbeSide);
  if (image == nullptr) return false;
  const Pixmap scratch =
      XCreatePixmap(display_, probe, kProbeSide, kProbeSide, static_cast<unsigned>(depth));
  // A refused attachment makes this request fail, and the failure arrives as its reply.
  const bool ok = XShmGetImage(display_, scratch, image, 0, 0, AllPlanes) != False;
  XFreePixmap(display_, scratch);
  image->data = nullptr;  // the segment's memory is not the image's to free
  XDestroyImage(image);
  return ok;
}

ShmSegment::~ShmSegment() {
  if (attached_) {
    XShmDetach(display_, &info_);
    // The server may still be reading from the segment for a request sent earlier.
    XSync(display_, False);
  }
  if (info_.shmaddr != nullptr) shmdt(info_.shmaddr);
}

}  // namespace quorvel
