#include "platform/wayland/presentation.h"

#include <algorithm>
#include <climits>

#include "platform/wayland/shm_buffer.h"

namespace quorvel {
namespace {

constexpr wl_callback_listener kFrameListener = {
    .done =
        [](void* data, wl_callback* callback, uint32_t) {
          wl_callback_destroy(callback);
          View& view = *static_cast<View*>(data);
          view.frame = nullptr;
          view.frame_missing_since.reset();
        },
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  if (a.Empty() || b.Empty()) return PixelRect{};
  const int x1 = std::max(a.x, b.x);
  const int y1 = std::max(a.y, b.y);
  const int x2 = std::min(a.x + a.width, b.x + b.width);
  const int y2 = std::min(a.y + a.height, b.y + b.height);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

}  // namespace

void Presentation::Attach(RasterSurface& surface, wl_shm* shm,
                          const std::vector<PixelRect>& parts) {
  surface_ = &surface;
  if (surface.HasBuffer()) surface.DetachBuffer();
  buffers_.reset();
  stale_ = false;
  flip_waiting_since_.reset();
  if (shm == nullptr) return;
  // The surface's size is the window's: a window that was resized meanwhile has a new size
  // already, and the next cycle asks for it.
  std::vector<PixelRect> inside = parts;
  for (PixelRect& p : inside) p = Intersect(p, PixelRect{0, 0, surface.Width(), surface.Height()});
  buffers_ = std::make_unique<FrameBuffers>(shm, surface.Width(), surface.Height(), inside);
  if (buffers_->Usable()) {
    surface.AttachBuffer(buffers_->Pixels(), buffers_->Stride(), kXrgb8888);
  } else {
    buffers_.reset();
  }
}

void Presentation::Changed(const PixelRect& rect, ViewList& views,
                           const std::vector<PixelRect>& parts) {
  if (buffers_ != nullptr) buffers_->Changed(rect);
  for (auto& v : views) {
    const PixelRect& part = parts[v->part];
    const PixelRect r = Intersect(rect, part);
    if (!r.Empty()) v->damage.Changed(PixelRect{r.x - part.x, r.y - part.y, r.width, r.height});
  }
}

void Presentation::DamageWhole(View& view, const std::vector<PixelRect>& parts) {
  const PixelRect& part = parts[view.part];
  view.damage.Changed(PixelRect{0, 0, part.width, part.height});
}

bool Presentation::Due(const View& view, FramePacer::Clock::time_point now) {
  if (!view.Configured() || !view.damage.Pending()) return false;
  return view.frame == nullptr || now - view.frame_asked >= kLongestFrameWait;
}

void Presentation::Commit(ViewList& views, FramePacer::Clock::time_point now, bool may_wait) {
  // Until the switch the image drawn into is the compositor's: the frame waits, its changes keep
  // gathering.
  if (buffers_ == nullptr || buffers_->Switching() || stale_) return;
  // One commit per frame the compositor shows: changes made meanwhile wait in the views' damage
  // and go with the next.
  if (std::none_of(views.begin(), views.end(), [&](const auto& v) { return Due(*v, now); })) {
    return;
  }
  if (!buffers_->CanSwitch() && !may_wait) {
    // Drawing would wait for the compositor to let go of the other image: while the engine runs
    // the frame waits for a wait of the engine's own, a display frame at most.
    if (!flip_waiting_since_.has_value()) flip_waiting_since_ = now;
    if (now - *flip_waiting_since_ < FramePacer::kDefaultFrame) return;
  }
  flip_waiting_since_.reset();
  // Every view shows the new image, also those with nothing new: a compositor may hold each
  // surface's buffer until it is replaced, and the other image is drawn into next.
  for (auto& v : views) {
    if (v->Configured()) CommitView(*v, now);
  }
  if (buffers_->CanSwitch()) surface_->MoveToBuffer(buffers_->Switch());
  wl_display_flush(display_);
}

void Presentation::CommitView(View& view, FramePacer::Clock::time_point now) {
  DirtyRects rects = view.damage.Take(now);
  // A compositor lets go of the buffer a surface showed once it has drawn the new one, and it
  // draws only what is damaged: a view with nothing new damages one pixel.
  if (rects.rects.empty()) rects.rects.push_back(PixelRect{0, 0, 1, 1});
  wl_buffer* buffer = buffers_->Attach(view.part);
  if (buffer == nullptr) return;
  view.unanswered = false;
  wl_surface* surface = view.Surface();
  wl_surface_attach(surface, buffer, 0, 0);
  for (const PixelRect& r : rects) {
    if (damage_buffer_) {
      wl_surface_damage_buffer(surface, r.x, r.y, r.width, r.height);
    } else {
      wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
    }
  }
  if (view.frame != nullptr && now - view.frame_asked >= kLongestFrameWait) {
    wl_callback_destroy(view.frame);
    view.frame = nullptr;
  }
  if (view.frame == nullptr) {
    view.frame = wl_surface_frame(surface);
    view.frame_asked = now;
    if (!view.frame_missing_since.has_value()) view.frame_missing_since = now;
    wl_callback_add_listener(view.frame, &kFrameListener, &view);
  }
  wl_surface_commit(surface);
}

bool Presentation::AwaitsRelease() const {
  return buffers_ != nullptr && buffers_->Switching() && !buffers_->CanSwitch() && !stale_;
}

void Presentation::FinishSwitch() {
  if (buffers_ == nullptr || !buffers_->Switching()) return;
  if (stale_) {
    // The images are made anew for the new layout.
    Drop();
    return;
  }
  if (!buffers_->CanSwitch()) return;
  if (!buffers_->Usable()) {
    // No memory for a new image: nothing more is shown.
    Drop();
    return;
  }
  surface_->MoveToBuffer(buffers_->Switch());
}

void Presentation::Drop() {
  surface_->DetachBuffer();
  buffers_.reset();
}

}  // namespace quorvel
