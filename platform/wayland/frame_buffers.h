// The saver's two frame images on Wayland, so that the raster never writes memory the compositor
// may still be reading. The raster draws into the image that is not shown. Once a frame of it is
// attached to the outputs' surfaces, the other image becomes the one drawn into: when the
// compositor has let go of it, what was drawn since the last switch is copied into it, so each
// image holds the whole picture and only the changes are ever copied.
#pragma once

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/frame_pacer.h"
#include "platform/wayland/shm_buffer.h"

namespace quorvel {

class FrameBuffers {
 public:
  // Two width x height images; `parts` lie inside them. Not Usable when the memory cannot be had.
  FrameBuffers(wl_shm* shm, int width, int height, const std::vector<PixelRect>& parts);

  bool Usable() const;
  // The image drawn into.
  uint32_t* Pixels() const { return Drawn().Pixels(); }
  int Stride() const { return Drawn().Stride(); }
  // Part i of the image drawn into, held from now on; null for an empty part.
  wl_buffer* Attach(std::size_t i);
  // Something was attached: the image drawn into may not be written until the switch.
  bool Switching() const { return attached_; }
  // The other image is free to be drawn into.
  bool CanSwitch() const { return !Other().Held(); }
  // Only when it CanSwitch: the other image is brought up to date and drawn into from now on.
  // Returns its pixels.
  uint32_t* Switch();
  // The other image stays held: it is let go of (the compositor keeps what it holds) and a new
  // one takes its place, to be brought up to date with the whole picture at the switch.
  void ReplaceOther();
  // The raster changed these pixels of the image drawn into.
  void Changed(const PixelRect& rect) { since_switch_.Changed(rect); }

 private:
  const ShmBuffer& Drawn() const { return *images_[drawn_]; }
  const ShmBuffer& Other() const { return *images_[1 - drawn_]; }

  wl_shm* shm_;
  std::vector<PixelRect> parts_;
  std::array<std::unique_ptr<ShmBuffer>, 2> images_;
  std::size_t drawn_ = 0;
  bool attached_ = false;
  int width_;
  int height_;
  // What the other image lacks: everything drawn since the last switch.
  FramePacer since_switch_{std::chrono::nanoseconds::zero()};
};

}  // namespace quorvel
