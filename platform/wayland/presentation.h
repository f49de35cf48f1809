// How the saver's frame reaches the views: the raster draws into one of two images (FrameBuffers);
// the rectangles drawing changed are gathered per view as damage, and a view whose last frame the
// compositor has shown (its frame callback is done, or waited for long enough) is due. A commit
// attaches the drawn image to every view, after which the raster goes on in the other image as
// soon as the compositor lets go of it: an image the compositor holds is never written.
#pragma once

#include <wayland-client.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "engine/frame_pacer.h"
#include "platform/wayland/frame_buffers.h"
#include "platform/wayland/views.h"

namespace quorvel {

using ViewList = std::vector<std::unique_ptr<View>>;

class Presentation {
 public:
  explicit Presentation(wl_display* display) : display_(display) {}
  // The compositor takes damage in buffer coordinates (else each commit damages everything).
  void SetDamageBuffer(bool on) { damage_buffer_ = on; }

  // pctMaze draws into the two images of `parts` of its size from now on; without memory for
  // them (or without `shm`) it keeps its own and nothing is shown.
  void Attach(RasterSurface& surface, wl_shm* shm, const std::vector<PixelRect>& parts);
  // pctMaze draws into an image of the presentation's.
  bool Active() const { return buffers_ != nullptr; }
  // The images belong to a layout that is gone: nothing is committed until the next Attach.
  void MarkStale() { stale_ = true; }

  // Records drawing's changed rectangle for the images and for the views showing it.
  void Changed(const PixelRect& rect, ViewList& views, const std::vector<PixelRect>& parts);
  // A view has nothing to show yet but must show all of its part again.
  static void DamageWhole(View& view, const std::vector<PixelRect>& parts);
  // A view has changes to show now.
  static bool Due(const View& view, FramePacer::Clock::time_point now);
  // Changes that wait for a frame callback go at the latest then.
  static bool AwaitsFrame(const View& view) {
    return view.frame != nullptr && view.damage.Pending();
  }
  static constexpr std::chrono::milliseconds kLongestFrameWait{50};
  // The compositor has done no frame of the view for so long that nobody sees it (its output is
  // off, or the view is hidden).
  static bool Unseen(const View& view, FramePacer::Clock::time_point now) {
    return view.frame != nullptr && view.frame_missing_since.has_value() &&
           now - *view.frame_missing_since >= kUnseenAfter;
  }
  static constexpr std::chrono::seconds kUnseenAfter{1};

  // Commits the changes of every configured view when any is due, then moves the raster to the
  // other image if the compositor has let go of it. `may_wait`: drawing may wait now for the
  // compositor to let go of it (else only once the frame has waited for a display frame).
  void Commit(ViewList& views, FramePacer::Clock::time_point now, bool may_wait);
  // The raster may not draw until the compositor lets go of the other image.
  bool AwaitsRelease() const;
  // Lets go of the other image and goes on in a new one (the compositor keeps what it holds).
  void ReplaceOther() { buffers_->ReplaceOther(); }
  // Ends an Attach's wait: the raster draws on in the other image; back into its own memory
  // when the images are stale or no new one could be had.
  void FinishSwitch();

 private:
  void CommitView(View& view, FramePacer::Clock::time_point now);
  // The raster keeps the picture in memory of its own; nothing is shown until the next Attach.
  void Drop();

  wl_display* display_;
  bool damage_buffer_ = false;
  RasterSurface* surface_ = nullptr;
  std::unique_ptr<FrameBuffers> buffers_;
  bool stale_ = false;
  // Since when a due frame waits for the other image to be let go of.
  std::optional<FramePacer::Clock::time_point> flip_waiting_since_;
};

}  // namespace quorvel
