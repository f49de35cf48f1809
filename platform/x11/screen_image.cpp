#include "platform/x11/screen_image.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorvel {
namespace {

constexpr int kChannelBits = 8;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr unsigned kChannelMask = 0xFF;
constexpr int kPad32 = 32;
constexpr int kBitsPerPixel32 = 32;

int NativeByteOrder() {
  return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

}  // namespace

ScreenImage::Channel ScreenImage::ChannelOf(unsigned long mask) {
  if (mask == 0) return {};
  return {std::countr_zero(mask), std::popcount(mask)};
}

ScreenImage::ScreenImage(Display* display, Visual* visual, int depth, int width, int height)
    : display_(display) {
  // Pseudo-colour and grey-scale visuals would need a colour map of their own; the saver draws
  // nothing on them rather than wrong colours.
  if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor)) return;
  if (width <= 0 || height <= 0) return;
  red_ = ChannelOf(visual->red_mask);
  green_ = ChannelOf(visual->green_mask);
  blue_ = ChannelOf(visual->blue_mask);
  image_ = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                        static_cast<unsigned>(width), static_cast<unsigned>(height), kPad32, 0);
  if (image_ == nullptr) return;
  data_.assign(static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height),
               0);
  image_->data = data_.data();
  direct32_ = image_->bits_per_pixel == kBitsPerPixel32 && image_->byte_order == NativeByteOrder();
}

ScreenImage::~ScreenImage() {
  if (image_ == nullptr) return;
  image_->data = nullptr;  // the pixels belong to data_
  XDestroyImage(image_);
}

unsigned long ScreenImage::Convert(Color color) const {
  const auto c = static_cast<uint32_t>(color);
  const auto place = [](uint32_t value, Channel ch) -> unsigned long {
    const unsigned long v = ch.bits <= kChannelBits ? value >> (kChannelBits - ch.bits)
                                                    : value << (ch.bits - kChannelBits);
    return v << ch.shift;
  };
  return place(c & kChannelMask, red_) | place((c >> kGreenShift) & kChannelMask, green_) |
         place((c >> kBlueShift) & kChannelMask, blue_);
}

PixelRect ScreenImage::Clip(const PixelRect& rect) const {
  const int x1 = std::max(rect.x, 0);
  const int y1 = std::max(rect.y, 0);
  const int x2 = std::min(rect.x + rect.width, image_->width);
  const int y2 = std::min(rect.y + rect.height, image_->height);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

void ScreenImage::Update(const RasterSurface& surface, const PixelRect& rect) {
  if (image_ == nullptr) return;
  PixelRect r = Clip(rect);
  r.width = std::min(r.width, surface.Width() - r.x);
  r.height = std::min(r.height, surface.Height() - r.y);
  if (r.Empty()) return;
  for (int y = r.y; y < r.y + r.height; ++y) {
    if (direct32_) {
      char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
      for (int x = r.x; x < r.x + r.width; ++x) {
        const auto pixel = static_cast<uint32_t>(Convert(surface.Pixel(x, y)));
        std::memcpy(
            row + static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(sizeof pixel),
            &pixel, sizeof pixel);
      }
    } else {
      for (int x = r.x; x < r.x + r.width; ++x) {
        XPutPixel(image_, x, y, Convert(surface.Pixel(x, y)));
      }
    }
  }
}

void ScreenImage::Put(Drawable target, GC gc, const PixelRect& rect) {
  if (image_ == nullptr) return;
  const PixelRect r = Clip(rect);
  if (r.Empty()) return;
  XPutImage(display_, target, gc, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.width),
            static_cast<unsigned>(r.height));
}

}  // namespace quorvel
