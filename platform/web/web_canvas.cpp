#include "platform/web/web_canvas.h"

namespace quorvel {
namespace {

// The canvas's bytes red, green, blue, alpha as one little-endian word, always opaque.
constexpr PixelFormat kCanvasFormat{0, 8, 16, 0xFF000000U};

}  // namespace

void WebCanvas::Attach(RasterSurface& surface) {
  // The surface lets go of the old buffer before it is freed.
  if (surface.HasBuffer()) surface.DetachBuffer();
  width_ = surface.Width();
  height_ = surface.Height();
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  surface.AttachBuffer(pixels_.data(), width_, kCanvasFormat);
}

void WebCanvas::Present(const DirtyRects& rects, Browser& browser) const {
  if (pixels_.empty() || rects.rects.empty()) return;
  // One call into the page a frame: each call costs it more than the pixels of a small change.
  browser.Present(reinterpret_cast<const uint8_t*>(pixels_.data()), width_, height_, rects.rects);
}

}  // namespace quorvel
