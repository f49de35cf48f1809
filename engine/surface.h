// The drawing surface the maze is painted on. Coordinates are pixels, origin top-left; colours are
// packed red + 256 * green + 65536 * blue. Every operation takes its own colour and clips to the
// surface.
#pragma once

#include <cstdint>

namespace quorvel {

using Color = int32_t;

constexpr Color Rgb(int r, int g, int b) {
  return r + 256 * g + 65536 * b;
}

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

class Surface {
 public:
  virtual ~Surface() = default;

  Color BackColor = 0;
  Color FillColor = 0;
  int16_t DrawWidth = 1;

  virtual float ScaleWidth() const = 0;
  virtual float ScaleHeight() const = 0;

  // Paints the whole surface with BackColor.
  virtual void Clear() = 0;
  // From (x1, y1) up to, but not including, (x2, y2), DrawWidth wide.
  virtual void Line(float x1, float y1, float x2, float y2, Color color) = 0;
  // Interior in FillColor, then the border with the pen; both corners are covered.
  virtual void BoxOutline(float x1, float y1, float x2, float y2, Color color) = 0;
  // Every pixel of the box, both corners included, in color.
  virtual void FilledBox(float x1, float y1, float x2, float y2, Color color) = 0;
};

// A surface that draws nothing: the benchmarks measure the algorithms without pixel work.
class NullSurface final : public Surface {
 public:
  NullSurface(float width, float height) : width_(width), height_(height) {}
  float ScaleWidth() const override { return width_; }
  float ScaleHeight() const override { return height_; }
  void Clear() override {}
  void Line(float, float, float, float, Color) override {}
  void BoxOutline(float, float, float, float, Color) override {}
  void FilledBox(float, float, float, float, Color) override {}

 private:
  float width_;
  float height_;
};

}  // namespace quorvel
