// A small Wayland compositor in the test's own process, on a socket pair, for the saver's
// surface and buffer path: outputs, wl_compositor, wl_shm and xdg-shell toplevels that are
// configured as soon as they are first committed, and frame callbacks done at every commit.
// It keeps a copy of every committed buffer's pixels and holds each buffer until its policy
// lets it go, checking on release, and whenever asked, that nobody wrote to it while it was held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  int width = 0;
  int height = 0;
};

struct CommittedFrame {
  int surface = 0;      // the order in which its surface was made
  uint32_t buffer = 0;  // the wl_buffer's object id
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row by row, width pixels each
};

class TestCompositor {
 public:
  TestCompositor(const std::vector<OutputSpec>& outputs, ReleasePolicy policy);
  ~TestCompositor();
  TestCompositor(const TestCompositor&) = delete;
  TestCompositor& operator=(const TestCompositor&) = delete;

  // The client's end of the connection, once; wl_display_connect_to_fd takes it over.
  int TakeClientFd();

  std::vector<CommittedFrame> Commits();
  // Buffers held now whose pixels differ from those committed, plus those that differed when
  // they were released.
  int WritesWhileHeld();

  // What the compositor's thread keeps; only its own code touches it.
  struct State;

 private:
  // Runs `work` on the compositor's thread and waits for it.
  void Run(const std::function<void()>& work);

  std::unique_ptr<State> state_;
};

}  // namespace quorvel::testing
