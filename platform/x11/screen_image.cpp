/*
 * Holds one XImage of the window's picture and moves pixels through it in two steps: Update
 * converts raster colours into the image, and Put sends a rectangle of it to the window. The
 * constructor settles what the rest depends on: whether the pixels live in a shared segment or in
 * data_, and whether direct_ gets a format for a raster to draw in. A failed construction leaves
 * image_ null, which Update and Put check before they call Clip.
 */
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
constexpr uint32_t kAllBits = 0xFFFFFFFFU;

int NativeByteOrder() {
  return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

}  // namespace

ScreenImage::Channel ScreenImage::ChannelOf(unsigned long mask) {
  if (mask == 0) return {};
  // The mask's bits are taken to be contiguous: 0x07E0 gives shift 5 and 6 bits.
  return {std::countr_zero(mask), std::popcount(mask)};
}

ScreenImage::ScreenImage(Display* display, Window window, Visual* visual, int depth, int width,
                         int height)
    : display_(display), window_(window) {
  // Pseudo-colour and grey-scale visuals would need a colour map of their own; the saver draws
  // nothing on them rather than wrong colours.
  if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor)) return;
  if (width <= 0 || height <= 0) return;
  red_ = ChannelOf(visual->red_mask);
  green_ = ChannelOf(visual->green_mask);
  blue_ = ChannelOf(visual->blue_mask);
  MakeImage(visual, depth, width, height);
  if (image_ == nullptr) return;
  const bool eight_bit_channels =
      red_.bits == kChannelBits && green_.bits == kChannelBits && blue_.bits == kChannelBits;
  if (eight_bit_channels && image_->bits_per_pixel == kBitsPerPixel32 &&
      image_->byte_order == NativeByteOrder()) {
    const auto colour_bits =
        static_cast<uint32_t>(visual->red_mask | visual->green_mask | visual->blue_mask);
    // The bits beyond the colour (alpha of a 32-bit visual) are set: opaque.
    direct_ = PixelFormat{red_.shift, green_.shift, blue_.shift, kAllBits & ~colour_bits};
  }
}

void ScreenImage::MakeImage(Visual* visual, int depth, int width, int height) {
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(height);
  const auto d = static_cast<unsigned>(depth);
  // The size of the image's rows decides the segment's: a first image without pixels tells it.
  XImage* shape = XCreateImage(display_, visual, d, ZPixmap, 0, nullptr, w, h, kPad32, 0);
  if (shape == nullptr) return;
  // Rows are padded to 32 bits: at 16 bits per pixel, 101 pixels take 202 bytes, stored as 204.
  const std::size_t bytes =
      static_cast<std::size_t>(shape->bytes_per_line) * static_cast<std::size_t>(height);
  XDestroyImage(shape);
  segment_ = ShmSegment::Create(display_, window_, visual, depth, bytes);
  if (segment_ != nullptr) {
    image_ =
        XShmCreateImage(display_, visual, d, ZPixmap, segment_->Data(), segment_->Info(), w, h);
    // Rows longer than those measured would run past the segment's end, so such an image is given
    // up for ordinary memory.
    if (image_ != nullptr &&
        static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height) <=
            bytes) {
      std::memset(image_->data, 0, bytes);
      return;
    }
    if (image_ != nullptr) {
      // XDestroyImage would otherwise free the data pointer, which is the segment's memory.
      image_->data = nullptr;
      XDestroyImage(image_);
      image_ = nullptr;
    }
    segment_.reset();
  }
  image_ = XCreateImage(display_, visual, d, ZPixmap, 0, nullptr, w, h, kPad32, 0);
  if (image_ == nullptr) return;
  data_.assign(static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height),
               0);
  image_->data = data_.data();
}

ScreenImage::~ScreenImage() {
  if (image_ != nullptr) {
    image_->data = nullptr;  // the pixels belong to the segment or to data_
    XDestroyImage(image_);
  }
  // The image refers to the segment's memory and info, so the segment goes after it.
  segment_.reset();
}

unsigned long ScreenImage::Convert(Color color) const {
  const auto c = static_cast<uint32_t>(color);
  const auto place = [](uint32_t value, Channel ch) -> unsigned long {
    // Narrow channels drop low bits: for 5 bits at shift 11, 255 becomes 31 and lands as 0xF800. A
    // channel with no mask has 0 bits, and the shift by 8 leaves 0.
    const unsigned long v = ch.bits <= kChannelBits ? value >> (kChannelBits - ch.bits)
                                                    : value << (ch.bits - kChannelBits);
    return v << ch.shift;
  };
  return place(c & kChannelMask, red_) | place((c >> kGreenShift) & kChannelMask, green_) |
         place((c >> kBlueShift) & kChannelMask, blue_);
}

// Needs a non-null image_. A rectangle at x -10, 30 wide, becomes x 0, 20 wide; one wholly outside
// gets a zero or negative side, so callers test Empty() before using it.
PixelRect ScreenImage::Clip(const PixelRect& rect) const {
  const int x1 = std::max(rect.x, 0);
  const int y1 = std::max(rect.y, 0);
  const int x2 = std::min(rect.x + rect.width, image_->width);
  const int y2 = std::min(rect.y + rect.height, image_->height);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

void ScreenImage::Update(const RasterSurface& surface, const PixelRect& rect) {
  if (image_ == nullptr || surface.HasBuffer()) return;
  PixelRect r = Clip(rect);
  // The raster may be smaller than the image, and Pixel must not be asked beyond its edge.
  r.width = std::min(r.width, surface.Width() - r.x);
  r.height = std::min(r.height, surface.Height() - r.y);
  if (r.Empty()) return;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      // XPutPixel deals with the image's depth and byte order, so this path also serves layouts
      // that direct_ excludes.
      XPutPixel(image_, x, y, Convert(surface.Pixel(x, y)));
    }
  }
}

// Leaves the image untouched, so a later Put of the same place shows what the image holds, not
// this fill.
void ScreenImage::Fill(GC gc, std::vector<XRectangle>& rects) {
  XFillRectangles(display_, window_, gc, rects.data(), static_cast<int>(rects.size()));
}

void ScreenImage::Put(GC gc, const PixelRect& rect) {
  if (image_ == nullptr) return;
  const PixelRect r = Clip(rect);
  if (r.Empty()) return;
  const auto w = static_cast<unsigned>(r.width);
  const auto h = static_cast<unsigned>(r.height);
  if (segment_ != nullptr) {
    // No completion event: a later put of newer pixels is always on its way, so the server may
    // read the image while the engine goes on drawing into it.
    XShmPutImage(display_, window_, gc, image_, r.x, r.y, r.x, r.y, w, h, False);
  } else {
    // The pixels are copied into the request, so the image may change as soon as this returns.
    XPutImage(display_, window_, gc, image_, r.x, r.y, r.x, r.y, w, h);
  }
}

}  // namespace quorvel
