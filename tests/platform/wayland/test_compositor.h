// A small Wayland compositor in the test's own process, on a socket pair, on a thread of its own:
// outputs, wl_compositor, wl_shm, xdg-shell toplevels that are configured as soon as they are
// first committed, frame callbacks done at every commit (unless held), and a wl_seat whose devices
// a test drives by sending their events. It keeps a copy of every committed buffer's pixels and
// holds each buffer until its policy lets it go, checking on release, and whenever asked, that
// nobody wrote to it while it was held.
#pragma once

#include <wayland-server.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::testing {

enum class ReleasePolicy {
  kAtOnce,        // right after the commit, as a compositor that copies the pixels does
  kWhenReplaced,  // when the surface commits another buffer, as one that reads them to draw
  // kLateReleaseMs after the surface commits another, as one slow to let go
  kLateAfterReplaced,
  // when the surface commits another buffer with damage, as one that lets go once it has drawn
  // the new one and draws only what is damaged
  kWhenReplacedAndDrawn,
  kNever,  // as one that keeps buffers for reasons of its own
};

constexpr int kLateReleaseMs = 40;

struct OutputSpec {
  int x = 0;
  int y = 0;
  int width = 0;  // the mode, in device pixels
  int height = 0;
  int scale = 1;
  const char* name = nullptr;  // announced (wl_output version 4) when given
};

struct CompositorSpec {
  std::vector<OutputSpec> outputs;
  ReleasePolicy policy = ReleasePolicy::kAtOnce;
  // A wl_seat with these capabilities; none without.
  std::optional<uint32_t> seat;
};

struct CommittedFrame {
  int surface = 0;      // the order in which its surface was made
  uint32_t buffer = 0;  // the wl_buffer's object id
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row by row, width pixels each
};

// The seat's resources of the one client; null where the client has not bound the device.
struct SeatDevices {
  wl_resource* seat = nullptr;
  wl_resource* pointer = nullptr;
  wl_resource* keyboard = nullptr;
  wl_resource* touch = nullptr;
};

class TestCompositor {
 public:
  explicit TestCompositor(const CompositorSpec& spec);
  TestCompositor(const std::vector<OutputSpec>& outputs, ReleasePolicy policy)
      : TestCompositor(CompositorSpec{outputs, policy, std::nullopt}) {}
  ~TestCompositor();
  TestCompositor(const TestCompositor&) = delete;
  TestCompositor& operator=(const TestCompositor&) = delete;

  // The client's end of the connection, once; wl_display_connect_to_fd takes it over.
  int TakeClientFd();

  std::vector<CommittedFrame> Commits();
  // Buffers held now whose pixels differ from those committed, plus those that differed when
  // they were released.
  int WritesWhileHeld();
  // Each wl_pointer.set_cursor, in order: true when it gave a cursor surface, false to hide it.
  std::vector<bool> CursorsSet();
  // While held, frame callbacks stay undone, as on an output that shows no new frame.
  void HoldFrames(bool hold);

  // What a test may do on the compositor's thread, inside Send.
  class Server {
   public:
    const SeatDevices& Devices() const;
    // The server's side of the client's object of this id (wl_proxy_get_id).
    wl_resource* Object(uint32_t id) const;
    // The wl_surface made `index`th.
    wl_resource* Surface(int index) const;
    void SetCapabilities(uint32_t capabilities);
    // Configures the toplevel of surface `index` to this logical size (0: the client's choice).
    void Configure(int index, int width, int height);
    // Asks the toplevel of surface `index` to close.
    void Close(int index);

    // What the compositor's thread keeps; only its own code touches it.
    struct State;
    explicit Server(State& state) : state_(state) {}

   private:
    State& state_;
  };
  // Runs `events` on the compositor's thread and sends what they sent.
  void Send(const std::function<void(Server&)>& events);
  // Waits up to `timeout` until `done` holds of the seat's devices, as the compositor sees them.
  bool WaitForDevices(const std::function<bool(const SeatDevices&)>& done,
                      std::chrono::milliseconds timeout);

 private:
  using State = Server::State;
  // Runs `work` on the compositor's thread and waits for it.
  void Run(const std::function<void()>& work);

  std::unique_ptr<State> state_;
};

}  // namespace quorvel::testing
