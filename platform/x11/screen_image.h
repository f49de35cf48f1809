// The window's copy of pctMaze in the visual's own pixel layout. Each drawing operation converts
// the rectangle it changed and puts it on the window; an exposed part of the window is put again
// from the copy, so the window repaints itself without the engine drawing anything twice.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "engine/raster.h"

namespace quorvel {

class ScreenImage {
 public:
  ScreenImage(Display* display, Visual* visual, int depth, int width, int height);
  ~ScreenImage();
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;

  // False when the visual is not a true-colour one (the only kind drawn on).
  bool Usable() const { return image_ != nullptr; }

  // Converts the rectangle of the raster (clipped to both) into the copy.
  void Update(const RasterSurface& surface, const PixelRect& rect);
  // Puts the rectangle of the copy on the window at the same place.
  void Put(Drawable target, GC gc, const PixelRect& rect);

 private:
  struct Channel {
    int shift = 0;
    int bits = 0;
  };
  static Channel ChannelOf(unsigned long mask);
  unsigned long Convert(Color color) const;
  PixelRect Clip(const PixelRect& rect) const;

  Display* display_;
  XImage* image_ = nullptr;
  std::vector<char> data_;
  Channel red_, green_, blue_;
  bool direct32_ = false;  // 32-bit pixels in this machine's byte order: written without XPutPixel
};

}  // namespace quorvel
