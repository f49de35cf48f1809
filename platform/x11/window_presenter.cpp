#include "platform/x11/window_presenter.h"

#include <algorithm>
#include <optional>

#include "platform/x11/x_error_trap.h"

namespace quorvel {
namespace {

// Larger rectangles are worth their pixels; looking for one colour in them is not.
constexpr int kLargestFill = 256;

}  // namespace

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
}

void WindowPresenter::Release() {
  // pctMaze may be gone already: it is not touched.
  surface_ = nullptr;
  image_.reset();
}

void WindowPresenter::Present(const DirtyRects& rects, bool may_vanish) {
  if (image_ == nullptr || surface_ == nullptr || rects.Count() == 0) return;
  std::optional<XErrorTrap> trap;
  if (may_vanish) trap.emplace(display_);
  for (auto& fill : fills_) fill.second.clear();
  for (std::size_t i = 0; i < rects.rects.size(); ++i) {
    const PixelRect& r = rects.rects[i];
    if (AddFill(r, rects.WordOf(i))) continue;
    image_->Update(*surface_, r);
    image_->Put(gc_, r);
  }
  for (auto& [word, boxes] : fills_) {
    if (boxes.empty()) continue;
    XSetForeground(display_, gc_, word);
    image_->Fill(gc_, boxes);
  }
  XFlush(display_);
}

bool WindowPresenter::AddFill(const PixelRect& rect, std::optional<uint32_t> known) {
  // Only where pctMaze draws into the image are its words the server's pixel values.
  if (!image_->DirectFormat() || static_cast<int64_t>(rect.width) * rect.height > kLargestFill) {
    return false;
  }
  // A fill the pacer knows of is not read back from the frame (a random read into a large image).
  const std::optional<uint32_t> word = known.has_value() ? known : SolidWord(*surface_, rect);
  if (!word) return false;
  auto fill =
      std::find_if(fills_.begin(), fills_.end(), [&](const auto& f) { return f.first == *word; });
  if (fill == fills_.end()) fill = fills_.insert(fills_.end(), {*word, {}});
  fill->second.push_back(XRectangle{static_cast<short>(rect.x), static_cast<short>(rect.y),
                                    static_cast<unsigned short>(rect.width),
                                    static_cast<unsigned short>(rect.height)});
  return true;
}

}  // namespace quorvel
