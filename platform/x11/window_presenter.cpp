#include "platform/x11/window_presenter.h"

#include <optional>

#include "platform/x11/x_error_trap.h"

namespace quorvel {

void WindowPresenter::Attach(RasterSurface& surface, Window window, Visual* visual, int depth,
                             GC gc) {
  gc_ = gc;
  surface_ = &surface;
  auto image = std::make_unique<ScreenImage>(display_, window, visual, depth, surface.Width(),
                                             surface.Height());
  if (const auto format = image->DirectFormat()) {
    // The picture so far moves into the new image; the old one may be freed after that.
    surface.AttachBuffer(image->Pixels(), image->Stride(), *format);
  } else if (surface.HasBuffer()) {
    surface.DetachBuffer();
  }
  image_ = std::move(image);
  pacer_.Reset();
  surface.SetPresenter(&pacer_);
  stopped_ = false;
  pacer_.Changed(PixelRect{0, 0, surface.Width(), surface.Height()});
}

void WindowPresenter::Stop() {
  if (surface_ != nullptr) surface_->SetPresenter(nullptr);
  surface_ = nullptr;
  stopped_ = true;
  pacer_.Reset();
}

void WindowPresenter::Release() {
  // pctMaze may be gone already: it is not touched.
  surface_ = nullptr;
  stopped_ = true;
  pacer_.Reset();
  image_.reset();
}

void WindowPresenter::ShowIfDue(FramePacer::Clock::time_point now) {
  if (pacer_.Due(now)) Show(now);
}

void WindowPresenter::ShowPending() {
  if (pacer_.Pending()) Show(FramePacer::Clock::now());
}

void WindowPresenter::Show(FramePacer::Clock::time_point now) {
  const DirtyRects rects = pacer_.Take(now);
  Put(rects);
}

void WindowPresenter::Repaint(const PixelRect& rect) {
  DirtyRects one;
  one.rects[0] = rect;
  one.count = 1;
  Put(one);
}

void WindowPresenter::Put(const DirtyRects& rects) {
  if (stopped_ || image_ == nullptr || surface_ == nullptr) return;
  // A window that vanished is noticed from its DestroyNotify; its failed puts are no fault.
  std::optional<XErrorTrap> trap;
  if (may_vanish_) trap.emplace(display_);
  for (const PixelRect& r : rects) {
    image_->Update(*surface_, r);
    image_->Put(gc_, r);
  }
  XFlush(display_);
}

}  // namespace quorvel
