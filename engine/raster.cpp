/*
 * Turns the engine's drawing calls into clipped rectangle fills of 32-bit words. Each drawing call
 * empties the dirty rectangle, paints through FillClipped, which grows it, and lets EndOperation
 * report the result to the presenter. Colours pass through format_ on the way in and out, so the
 * same code draws into the own storage or an attached buffer. Resize drops any buffer, so
 * AttachBuffer has to follow it, and MoveToBuffer needs a buffer already attached.
 */
#include "engine/raster.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/numbers.h"

namespace quorvel {
namespace {

constexpr uint32_t kChannelMask = 0xFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;

int Px(float v) {
  return ToInt32(v);
}

// The pen's reach either side of the pixel it is centred on: an even width leans up and left.
int PenBefore(int width) {
  return width / 2;
}
// Both reaches and the centre pixel add up to the width: 3 gives 1 and 1, 2 gives 1 and 0, 1 gives
// 0 and 0.
int PenAfter(int width) {
  return width - 1 - width / 2;
}

}  // namespace

uint32_t PixelFormat::Encode(Color color) const {
  const auto c = static_cast<uint32_t>(color);
  // With shifts 16, 8, 0 and constant bits 0xFF000000, the colour 0x0000FF (full red) is stored as
  // 0xFFFF0000. The masks keep a colour's top byte out of the pixel.
  return ((c & kChannelMask) << red_shift) | (((c >> kGreenShift) & kChannelMask) << green_shift) |
         (((c >> kBlueShift) & kChannelMask) << blue_shift) | constant_bits;
}

Color PixelFormat::Decode(uint32_t pixel) const {
  const uint32_t r = (pixel >> red_shift) & kChannelMask;
  const uint32_t g = (pixel >> green_shift) & kChannelMask;
  const uint32_t b = (pixel >> blue_shift) & kChannelMask;
  return static_cast<Color>(r | (g << kGreenShift) | (b << kBlueShift));
}

void RasterSurface::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  stride_ = width_;
  buffer_ = nullptr;
  format_ = PixelFormat{};
  // The swap releases the memory, which clear() would keep. Old pixels must go even when the area
  // is unchanged (4 x 2 to 2 x 4), since OwnStorageMade compares only sizes and would take them
  // for the new picture.
  std::vector<Color>().swap(own_);
}

void RasterSurface::AttachBuffer(uint32_t* pixels, int stride, const PixelFormat& format) {
  assert(pixels != nullptr && stride >= width_);
  // Nothing drawn since Resize: the picture is black, and no own storage need be made for it.
  const bool blank = buffer_ == nullptr && !OwnStorageMade();
  // Black still carries the format's constant bits, so the stored word need not be zero.
  const uint32_t black = format.Encode(0);
  for (int y = 0; y < height_; ++y) {
    uint32_t* to = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    if (blank) {
      std::fill_n(to, width_, black);
      continue;
    }
    // Row and format_ still describe the old pixels here, so the three members change only after
    // the loop.
    const uint32_t* from = Row(y);
    for (int x = 0; x < width_; ++x) to[x] = format.Encode(format_.Decode(from[x]));
  }
  buffer_ = pixels;
  stride_ = stride;
  format_ = format;
  // One frame of memory: the buffer is now the only copy of the picture.
  std::vector<Color>().swap(own_);
}

void RasterSurface::MoveToBuffer(uint32_t* pixels) {
  assert(buffer_ != nullptr && pixels != nullptr);
  buffer_ = pixels;
}

void RasterSurface::DetachBuffer() {
  if (buffer_ == nullptr) return;
  // Rows are packed at width_ here, while Row steps through the buffer by its own stride.
  std::vector<Color> own(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    const uint32_t* from = Row(y);
    for (int x = 0; x < width_; ++x) {
      own[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = format_.Decode(from[x]);
    }
  }
  own_.swap(own);
  buffer_ = nullptr;
  stride_ = width_;
  format_ = PixelFormat{};
}

const std::vector<Color>& RasterSurface::Pixels() const {
  assert(buffer_ == nullptr && "the pixels live in the backend's buffer");
  if (!OwnStorageMade()) MakeOwnStorage();
  return own_;
}

void RasterSurface::BeginOperation() {
  // An inside-out rectangle: the first fill's min and max replace it exactly, and if nothing is
  // painted it stays inverted, which EndOperation takes as no change.
  dirty_x1_ = width_;
  dirty_y1_ = height_;
  dirty_x2_ = -1;
  dirty_y2_ = -1;
  fills_ = 0;
}

void RasterSurface::EndOperation() {
  if (presenter_ == nullptr || dirty_x2_ < dirty_x1_ || dirty_y2_ < dirty_y1_) return;
  const PixelRect rect{dirty_x1_, dirty_y1_, dirty_x2_ - dirty_x1_ + 1, dirty_y2_ - dirty_y1_ + 1};
  // With two or more fills the rectangle is only their bounding box and may hold other pixels or
  // colours.
  if (fills_ == 1) {
    presenter_->Filled(rect, fill_word_);
  } else {
    presenter_->Changed(rect);
  }
}

void RasterSurface::FillClipped(int x1, int y1, int x2, int y2, Color color) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), width_ - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), height_ - 1);
  // Leaving before the count means a fill wholly off the surface neither grows the dirty rectangle
  // nor stops a single visible one from being reported as Filled.
  if (left > right || top > bottom) return;
  const uint32_t pixel = format_.Encode(color);
  uint32_t* data = Data();
  for (int y = top; y <= bottom; ++y) std::fill_n(data + Index(left, y), right - left + 1, pixel);
  dirty_x1_ = std::min(dirty_x1_, left);
  dirty_y1_ = std::min(dirty_y1_, top);
  dirty_x2_ = std::max(dirty_x2_, right);
  dirty_y2_ = std::max(dirty_y2_, bottom);
  ++fills_;
  fill_word_ = pixel;
}

void RasterSurface::Dot(int x, int y, Color color) {
  const int w = std::max<int>(1, DrawWidth);
  FillClipped(x - PenBefore(w), y - PenBefore(w), x + PenAfter(w), y + PenAfter(w), color);
}

void RasterSurface::Clear() {
  BeginOperation();
  FillClipped(0, 0, width_ - 1, height_ - 1, BackColor);
  EndOperation();
}

void RasterSurface::Line(float fx1, float fy1, float fx2, float fy2, Color color) {
  BeginOperation();
  int x = Px(fx1);
  int y = Px(fy1);
  const int x2 = Px(fx2);
  const int y2 = Px(fy2);
  const int w = std::max<int>(1, DrawWidth);
  // The end point is left out: x from 2 to 6 covers 2 to 5, and from 6 to 2 covers 6 to 3. A pen
  // of 3 widens the first to 1 to 6.
  if (y == y2 && x != x2) {
    // Horizontal: one rectangle covers every pen dot from the start up to the end point.
    const int last = x2 > x ? x2 - 1 : x2 + 1;
    FillClipped(std::min(x, last) - PenBefore(w), y - PenBefore(w), std::max(x, last) + PenAfter(w),
                y + PenAfter(w), color);
  } else if (x == x2 && y != y2) {
    const int last = y2 > y ? y2 - 1 : y2 + 1;
    FillClipped(x - PenBefore(w), std::min(y, last) - PenBefore(w), x + PenAfter(w),
                std::max(y, last) + PenAfter(w), color);
  } else {
    // Bresenham over the whole run, stopping before the end point.
    const int dx = std::abs(x2 - x);
    const int dy = -std::abs(y2 - y);
    const int sx = x < x2 ? 1 : -1;
    const int sy = y < y2 ? 1 : -1;
    int err = dx + dy;
    // From (0, 0) to (3, 1) err starts at 2 and the dots fall on (0, 0), (1, 0) and (2, 1). Equal
    // end points draw nothing.
    while (x != x2 || y != y2) {
      Dot(x, y, color);
      // Taken once, so both tests see the same error and one pass can step diagonally.
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
  EndOperation();
}

void RasterSurface::BoxOutline(float fx1, float fy1, float fx2, float fy2, Color color) {
  BeginOperation();
  const int left = std::min(Px(fx1), Px(fx2));
  const int right = std::max(Px(fx1), Px(fx2));
  const int top = std::min(Px(fy1), Px(fy2));
  const int bottom = std::max(Px(fy1), Px(fy2));
  // A gap of 2 leaves one pixel between the edges. The inside is painted first so that a wide
  // pen's inner half lies over it.
  if (right - left >= 2 && bottom - top >= 2) {
    FillClipped(left + 1, top + 1, right - 1, bottom - 1, FillColor);
  }
  const int w = std::max<int>(1, DrawWidth);
  const int b = PenBefore(w);
  const int a = PenAfter(w);
  // Each side runs on by the pen's reach at both ends, which closes the corners.
  FillClipped(left - b, top - b, right + a, top + a, color);
  FillClipped(left - b, bottom - b, right + a, bottom + a, color);
  FillClipped(left - b, top - b, left + a, bottom + a, color);
  FillClipped(right - b, top - b, right + a, bottom + a, color);
  EndOperation();
}

void RasterSurface::FilledBox(float x1, float y1, float x2, float y2, Color color) {
  BeginOperation();
  // Corners may come in either order, as when DrawPathStep goes north, and both are painted: 4 to
  // 7 is four pixels.
  FillClipped(Px(x1), Px(y1), Px(x2), Px(y2), color);
  EndOperation();
}

}  // namespace quorvel
