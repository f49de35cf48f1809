// pctMaze: an in-memory image of 32-bit pixels, the one place the saver's pixels are decided. A
// presenter, when attached, is told the rectangle each operation changed before it returns, so a
// backend can put that rectangle on screen during the step's delay.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/surface.h"

namespace quorvel {

class RasterSurface;

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Present(const RasterSurface& surface, const PixelRect& changed) = 0;
};

class RasterSurface final : public Surface {
 public:
  RasterSurface() = default;
  RasterSurface(int width, int height) { Resize(width, height); }

  // Sizes the image; the new pixels are black.
  void Resize(int width, int height);
  void SetPresenter(Presenter* presenter) { presenter_ = presenter; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  float ScaleWidth() const override { return static_cast<float>(width_); }
  float ScaleHeight() const override { return static_cast<float>(height_); }
  Color Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  // Row-major pixels, each a packed colour value.
  const std::vector<Color>& Pixels() const { return pixels_; }

  void Clear() override;
  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void BoxOutline(float x1, float y1, float x2, float y2, Color color) override;
  void FilledBox(float x1, float y1, float x2, float y2, Color color) override;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  // Fills the box with both corners, clipped; grows the dirty rectangle.
  void FillClipped(int x1, int y1, int x2, int y2, Color color);
  // A pen dot of DrawWidth centred on (x, y).
  void Dot(int x, int y, Color color);
  void BeginOperation();
  void EndOperation();

  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
  Presenter* presenter_ = nullptr;
  int dirty_x1_ = 0, dirty_y1_ = 0, dirty_x2_ = -1, dirty_y2_ = -1;
};

}  // namespace quorvel
