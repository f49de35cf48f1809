// The saver's backend and host on the test compositor, as the program drives them: the window
// created and shown, its first activation delivered by the first pump, and pctMaze attached.
#pragma once

#include <wayland-client.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/raster.h"
#include "platform/gtk/no_dialogs.h"
#include "platform/wayland/wayland_backend.h"
#include "shell/backend_host.h"
#include "tests/platform/wayland/test_compositor.h"

namespace quorvel::testing {

// The core's handlers, recorded in the order they ran.
class RecordedEvents final : public SaverWindowEvents {
 public:
  void Activate() override { calls.push_back(SaverInput::Activate); }
  void Click() override { calls.push_back(SaverInput::Click); }
  void KeyDown() override { calls.push_back(SaverInput::KeyDown); }
  void MouseMove() override { calls.push_back(SaverInput::MouseMove); }
  void QueryUnload() override { calls.push_back(SaverInput::Close); }
  void Resized() override { calls.push_back(SaverInput::Resize); }

  std::vector<SaverInput> calls;
};

class SaverOnCompositor {
 public:
  SaverOnCompositor(TestCompositor& compositor, const WaylandLaunch& launch)
      : backend_(wl_display_connect_to_fd(compositor.TakeClientFd()), launch),
        host_(std::make_unique<BackendHost>(backend_, dialogs_, launch.command_line, 1)) {
    host_->CreateSaverWindow(events_);
    host_->ShowSaverWindow();
    // The core attaches pctMaze when the window's first activation comes.
    host_->PumpEvents();
    raster_.Resize(host_->SaverClientSize().width, host_->SaverClientSize().height);
    host_->AttachSurface(raster_);
  }

  BackendHost& Host() { return *host_; }
  RasterSurface& Raster() { return raster_; }
  const std::vector<SaverInput>& Calls() const { return events_.calls; }

  // Runs the host's pump, as the engine does between steps, until `done` or two seconds.
  template <class Done>
  bool PumpUntil(Done done) {
    for (int i = 0; i < 2000; ++i) {
      host_->PumpEvents();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  void PumpFor(int ms) {
    PumpUntil([&] { return --ms <= 0; });
  }

  // The raster's stored pixels of `part`, as the compositor would read them from a buffer.
  std::vector<uint32_t> Picture(const PixelRect& part) const {
    std::vector<uint32_t> pixels;
    for (int y = part.y; y < part.y + part.height; ++y) {
      const uint32_t* row = raster_.Row(y);
      pixels.insert(pixels.end(), row + part.x, row + part.x + part.width);
    }
    return pixels;
  }

 private:
  NoDialogs dialogs_;
  RecordedEvents events_;
  WaylandBackend backend_;
  std::unique_ptr<BackendHost> host_;
  RasterSurface raster_;
};

}  // namespace quorvel::testing
