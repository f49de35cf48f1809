// Puts pctMaze on the saver window: the rectangles the host's frame pacer hands over go to the
// server when it says. The image shown is the one pctMaze draws into whenever the visual's layout
// allows it, so a frame exists once. There, a small changed rectangle of one colour (an opened
// wall, a route segment) goes to the server as a fill, all fills of a colour in one request,
// instead of as pixels in a request of its own.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/frame_pacer.h"
#include "engine/raster.h"
#include "platform/x11/screen_image.h"

namespace quorvel {

class WindowPresenter {
 public:
  explicit WindowPresenter(Display* display) : display_(display) {}
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // pctMaze is shown in `window` from now on, through an image made for its size; called again
  // after pctMaze has been resized, it makes the image afresh.
  void Attach(RasterSurface& surface, Window window, Visual* visual, int depth, GC gc);
  // Frees the image; pctMaze no longer exists or no longer draws.
  void Release();

  // Puts the rectangles of pctMaze on the window. `may_vanish`: the window belongs to another
  // program, or lives inside one of its windows, so what is put on it may fail; its end is
  // noticed from its DestroyNotify.
  void Present(const DirtyRects& rects, bool may_vanish);

 private:
  // Adds the rectangle to the fills of its colour when it is small and of one colour; `known`:
  // its word, when the pacer knows it is a plain fill.
  bool AddFill(const PixelRect& rect, std::optional<uint32_t> known);

  // The fills gathered while showing a frame: a stored word and its rectangles.
  std::vector<std::pair<uint32_t, std::vector<XRectangle>>> fills_;
  Display* display_;
  GC gc_ = nullptr;
  RasterSurface* surface_ = nullptr;
  std::unique_ptr<ScreenImage> image_;
};

}  // namespace quorvel
