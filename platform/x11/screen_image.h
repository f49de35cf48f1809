// The image the saver window shows, in the visual's own pixel layout, in shared memory when the
// server offers MIT-SHM and in ordinary memory otherwise. Where the layout is 32-bit true colour
// in this machine's byte order (the common case) pctMaze draws straight into it and it is the one
// full-frame buffer; otherwise it is a converted copy, brought up to date rectangle by rectangle
// just before they are shown. Exposed parts of the window are put again from it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/raster.h"
#include "platform/x11/shm_segment.h"

namespace quorvel {

class ScreenImage {
 public:
  // `window` is where the image is shown; it also tells the server which screen it is for.
  ScreenImage(Display* display, Window window, Visual* visual, int depth, int width, int height);
  ~ScreenImage();
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;

  // False when the visual is not a true-colour one (the only kind drawn on) or memory ran out.
  bool Usable() const { return image_ != nullptr; }
  bool Shared() const { return segment_ != nullptr; }

  // The layout of the image's pixels when a raster can draw into them as they stand.
  std::optional<PixelFormat> DirectFormat() const { return direct_; }
  uint32_t* Pixels() { return reinterpret_cast<uint32_t*>(image_->data); }
  int Stride() const { return image_->bytes_per_line / static_cast<int>(sizeof(uint32_t)); }

  // Converts the rectangle of the raster (clipped to both) into the image; nothing to do when the
  // raster draws into it directly.
  void Update(const RasterSurface& surface, const PixelRect& rect);
  // Puts the rectangle of the image on the window at the same place.
  void Put(GC gc, const PixelRect& rect);
  // Fills the rectangles of the window with the GC's foreground, which the image holds there.
  void Fill(GC gc, std::vector<XRectangle>& rects);

 private:
  struct Channel {
    int shift = 0;
    int bits = 0;
  };
  static Channel ChannelOf(unsigned long mask);
  unsigned long Convert(Color color) const;
  PixelRect Clip(const PixelRect& rect) const;
  void MakeImage(Visual* visual, int depth, int width, int height);

  Display* display_;
  Window window_;
  XImage* image_ = nullptr;
  std::unique_ptr<ShmSegment> segment_;
  std::vector<char> data_;  // the pixels when they are not shared
  Channel red_, green_, blue_;
  std::optional<PixelFormat> direct_;
};

}  // namespace quorvel
