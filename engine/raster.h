// pctMaze: an image of 32-bit pixels, the one place the saver's pixels are decided. It draws into
// its own storage, or straight into a buffer a backend owns in the backend's pixel layout, so that
// the image the engine draws is the image that is shown. A presenter, when attached, is told the
// rectangle each operation changed; the backend shows the changes at the display's pace.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/surface.h"

namespace quorvel {

// Where a 32-bit pixel keeps its 8-bit red, green and blue, and the bits every pixel carries
// besides them (an opaque alpha). The default is the packed colour value itself.
struct PixelFormat {
  int red_shift = 0;
  int green_shift = 8;
  int blue_shift = 16;
  uint32_t constant_bits = 0;

  uint32_t Encode(Color color) const;
  Color Decode(uint32_t pixel) const;
  bool operator==(const PixelFormat&) const = default;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The rectangle an operation changed, already clipped and non-empty. The pixels are in place;
  // putting them on screen is the presenter's business.
  virtual void Changed(const PixelRect& rect) = 0;
  // An operation that set every pixel of the rectangle to one stored word (the second argument)
  // and drew nothing else: a presenter need not read the pixels back to know that.
  virtual void Filled(const PixelRect& rect, uint32_t /*word*/) { Changed(rect); }
};

class RasterSurface final : public Surface {
 public:
  RasterSurface() = default;
  RasterSurface(int width, int height) { Resize(width, height); }

  // Sizes the image in the surface's own storage (a buffer in use is let go); the new pixels are
  // black.
  void Resize(int width, int height);
  void SetPresenter(Presenter* presenter) { presenter_ = presenter; }

  // From now on the surface draws into `pixels`: Height() rows of `stride` pixels (at least
  // Width()), laid out as `format` says. The picture so far is converted into it and the own
  // storage is freed. The buffer must stay valid until DetachBuffer or Resize.
  void AttachBuffer(uint32_t* pixels, int stride, const PixelFormat& format);
  // Draws on into `pixels`, a buffer of the attached one's stride and layout that already holds
  // the picture (a backend's second image, brought up to date): nothing is copied.
  void MoveToBuffer(uint32_t* pixels);
  // Back to the surface's own storage, with the picture copied out of the buffer.
  void DetachBuffer();
  bool HasBuffer() const { return buffer_ != nullptr; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  float ScaleWidth() const override { return static_cast<float>(width_); }
  float ScaleHeight() const override { return static_cast<float>(height_); }
  // The packed colour value of a pixel, whatever layout it is stored in.
  Color Pixel(int x, int y) const { return format_.Decode(Data()[Index(x, y)]); }
  // Row-major packed colour values of the surface's own storage; only while no buffer is attached.
  const std::vector<Color>& Pixels() const;
  // The stored pixels of a row, in Format().
  const uint32_t* Row(int y) const { return Data() + Index(0, y); }
  int Stride() const { return stride_; }
  const PixelFormat& Format() const { return format_; }

  void Clear() override;
  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void BoxOutline(float x1, float y1, float x2, float y2, Color color) override;
  void FilledBox(float x1, float y1, float x2, float y2, Color color) override;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_) +
           static_cast<std::size_t>(x);
  }
  // Fills the box with both corners, clipped; grows the dirty rectangle.
  void FillClipped(int x1, int y1, int x2, int y2, Color color);
  // A pen dot of DrawWidth centred on (x, y).
  void Dot(int x, int y, Color color);
  void BeginOperation();
  void EndOperation();
  std::size_t Area() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }
  // The own storage is made when it is first used, so that a surface handed a buffer right after
  // Resize never holds a second frame, not even for a moment.
  bool OwnStorageMade() const { return own_.size() == Area(); }
  void MakeOwnStorage() const { own_.assign(Area(), 0); }
  // The pixels drawn into: the attached buffer, or the own storage (a Color and a uint32_t may
  // alias). Looked up rather than kept, so a moved surface draws into its own pixels.
  const uint32_t* Data() const {
    if (buffer_ != nullptr) return buffer_;
    if (!OwnStorageMade()) MakeOwnStorage();
    return reinterpret_cast<const uint32_t*>(own_.data());
  }
  uint32_t* Data() { return const_cast<uint32_t*>(std::as_const(*this).Data()); }

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  // Packed colour values; empty while a buffer is attached or until first used (all black).
  mutable std::vector<Color> own_;
  uint32_t* buffer_ = nullptr;
  PixelFormat format_;
  Presenter* presenter_ = nullptr;
  int dirty_x1_ = 0, dirty_y1_ = 0, dirty_x2_ = -1, dirty_y2_ = -1;
  // The fills of the current operation and the stored word of the last: an operation of one
  // fill changed a plain rectangle.
  int fills_ = 0;
  uint32_t fill_word_ = 0;
};

}  // namespace quorvel
