// The Wayland backend under the backend host, on the test compositor: the pointer over the saver
// and in the window, what a configure is and is not, input in the order it arrived, and changes
// that wait for the compositor's frame reaching the screen while the engine pumps or waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/platform/wayland/saver_on_compositor.h"
#include "tests/platform/wayland/test_compositor.h"

namespace quorvel {
namespace {

using testing::CommittedFrame;
using testing::CompositorSpec;
using testing::ReleasePolicy;
using testing::SaverOnCompositor;
using testing::SeatDevices;
using testing::TestCompositor;
using Server = TestCompositor::Server;
using Inputs = std::vector<SaverInput>;

constexpr uint32_t kPointerAndKeyboard = WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD;
// Surface 0 is the cursor's; the saver's views follow.
constexpr int kFirstView = 1;
constexpr uint32_t kShiftKey = 42;  // evdev's left Shift
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr Color kRed = Rgb(255, 0, 0);

WaylandLaunch Windowed() {
  WaylandLaunch launch;
  launch.windowed = true;
  launch.window_width = kWidth;
  launch.window_height = kHeight;
  return launch;
}

CompositorSpec OneOutput(ReleasePolicy policy = ReleasePolicy::kAtOnce) {
  return CompositorSpec{{{0, 0, kWidth, kHeight}}, policy, kPointerAndKeyboard};
}

// Waits until the compositor has what `done` asks of its commits; the saver is not pumped.
template <class Done>
bool CompositorHas(TestCompositor& compositor, Done done) {
  for (int i = 0; i < 1000; ++i) {
    if (done(compositor.Commits())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Pumps until the compositor has the saver's first frame: its views exist there.
bool FirstShown(SaverOnCompositor& saver, TestCompositor& compositor) {
  return saver.PumpUntil([&] { return !compositor.Commits().empty(); });
}

bool ShowsRed(const std::vector<CommittedFrame>& commits) {
  return !commits.empty() && commits.back().pixels.size() > 0 &&
         kXrgb8888.Decode(commits.back().pixels[static_cast<std::size_t>(10 * kWidth + 10)]) ==
             kRed;
}

TEST(WaylandBackend, ThePointerIsHiddenOverTheSaverAndKeptInTheWindow) {
  const struct {
    const char* what;
    bool windowed;
    bool visible;
  } cases[] = {{"the full-screen saver", false, false}, {"the windowed mode", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestCompositor compositor(OneOutput());
    SaverOnCompositor saver(compositor, c.windowed ? Windowed() : WaylandLaunch{});
    ASSERT_TRUE(FirstShown(saver, compositor));
    // As the core does when its saver window starts.
    saver.Host().ShowCursor(false);
    compositor.Send([](Server& server) {
      wl_pointer_send_enter(server.Devices().pointer, 1, server.Surface(kFirstView),
                            wl_fixed_from_int(5), wl_fixed_from_int(5));
      wl_pointer_send_frame(server.Devices().pointer);
    });
    ASSERT_TRUE(saver.PumpUntil([&] { return !compositor.CursorsSet().empty(); }));
    saver.PumpFor(20);
    EXPECT_EQ(compositor.CursorsSet().back(), c.visible);
  }
}

TEST(WaylandBackend, AConfigureOfTheSameSizeIsNoResizeAndANewSizeIsOne) {
  TestCompositor compositor(OneOutput());
  SaverOnCompositor saver(compositor, Windowed());
  ASSERT_TRUE(FirstShown(saver, compositor));
  const auto configure = [&](std::vector<std::pair<int, int>> sizes) {
    compositor.Send([&](Server& server) {
      for (const auto& [width, height] : sizes) server.Configure(kFirstView, width, height);
    });
    saver.PumpFor(50);
  };
  ASSERT_EQ(saver.Calls(), Inputs{SaverInput::Activate});
  // A window moved or focused is configured again at its size.
  configure({{kWidth, kHeight}});
  EXPECT_EQ(saver.Calls(), Inputs{SaverInput::Activate});
  // Sizes in a burst (a drag of its edge): one restart, at the last.
  configure({{80, 60}, {90, 70}, {100, 80}});
  EXPECT_EQ(saver.Calls(), (Inputs{SaverInput::Activate, SaverInput::Resize}));
  EXPECT_EQ(saver.Host().SaverClientSize().width, 100);
  EXPECT_EQ(saver.Host().SaverClientSize().height, 80);
}

TEST(WaylandBackend, InputReachesTheCoreInTheOrderItArrivedAndNothingAfterAClose) {
  TestCompositor compositor(OneOutput());
  SaverOnCompositor saver(compositor, WaylandLaunch{});
  ASSERT_TRUE(FirstShown(saver, compositor));
  compositor.Send([](Server& server) {
    const SeatDevices& d = server.Devices();
    wl_array keys;
    wl_array_init(&keys);
    wl_keyboard_send_enter(d.keyboard, 1, server.Surface(kFirstView), &keys);
    wl_array_release(&keys);
    wl_pointer_send_enter(d.pointer, 2, server.Surface(kFirstView), wl_fixed_from_int(5),
                          wl_fixed_from_int(5));
    wl_pointer_send_frame(d.pointer);
  });
  saver.PumpFor(20);
  ASSERT_EQ(saver.Calls(), Inputs{SaverInput::Activate});
  // The only view follows the size the compositor gives it.
  compositor.Send([](Server& server) {
    const SeatDevices& d = server.Devices();
    server.Configure(kFirstView, 80, 60);
    wl_keyboard_send_key(d.keyboard, 3, 0, kShiftKey, WL_KEYBOARD_KEY_STATE_PRESSED);
    wl_pointer_send_axis(d.pointer, 0, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(10));
    wl_pointer_send_frame(d.pointer);
    server.Close(kFirstView);
    wl_pointer_send_axis(d.pointer, 0, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(10));
    wl_pointer_send_frame(d.pointer);
    server.Configure(kFirstView, 90, 70);
  });
  saver.PumpFor(50);
  EXPECT_EQ(saver.Calls(), (Inputs{SaverInput::Activate, SaverInput::Resize, SaverInput::KeyDown,
                                   SaverInput::Click, SaverInput::Close}));
}

// A change drawn while the view's last frame is not shown yet waits for it; the engine then
// draws nothing more, and it must still reach the screen, whether the frame callback comes or
// never does.
TEST(WaylandBackend, AChangeThatWaitedForTheCompositorsFrameIsShownWhileTheEnginePumps) {
  for (const bool callback_comes : {true, false}) {
    SCOPED_TRACE(callback_comes ? "the frame callback comes" : "it never comes");
    TestCompositor compositor(OneOutput());
    compositor.HoldFrames(true);
    SaverOnCompositor saver(compositor, WaylandLaunch{});
    ASSERT_TRUE(FirstShown(saver, compositor));
    saver.Raster().FilledBox(2, 2, 20, 20, kRed);
    saver.PumpFor(5);
    if (callback_comes) compositor.HoldFrames(false);
    EXPECT_TRUE(saver.PumpUntil([&] { return ShowsRed(compositor.Commits()); }));
  }
}

TEST(WaylandBackend, EverythingDrawnIsShownBeforeAWait) {
  TestCompositor compositor(OneOutput(ReleasePolicy::kWhenReplaced));
  SaverOnCompositor saver(compositor, WaylandLaunch{});
  ASSERT_TRUE(FirstShown(saver, compositor));
  saver.Raster().FilledBox(2, 2, 20, 20, kRed);
  saver.Host().WaitForInput(0.2);
  EXPECT_TRUE(CompositorHas(compositor, ShowsRed));
  EXPECT_EQ(compositor.WritesWhileHeld(), 0);
}

// An output that shows no new frame (powered off, the view hidden): once the compositor has done
// no frame for a while, the pump after a step waits, with no step drawn and nothing committed,
// until a frame is done again; then the steps go on and reach the screen.
TEST(WaylandBackend, NoStepWhileTheCompositorDoesNoFrameAndOnOnceItDoes) {
  TestCompositor compositor(OneOutput());
  SaverOnCompositor saver(compositor, WaylandLaunch{});
  ASSERT_TRUE(FirstShown(saver, compositor));
  compositor.HoldFrames(true);
  std::atomic<int> steps{0};
  std::atomic<bool> released{false};
  int steps_while_unseen = -1;
  std::thread watcher([&] {
    // Stopped once no commit came for well over the longest frame wait.
    constexpr auto kQuiet = std::chrono::milliseconds(700);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t commits = compositor.Commits().size();
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::size_t now_commits = compositor.Commits().size();
      if (now_commits != commits) {
        commits = now_commits;
        quiet_since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - quiet_since >= kQuiet) {
        break;
      }
    }
    const int before = steps.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    steps_while_unseen = steps.load() - before;
    released = true;
    compositor.HoldFrames(false);
  });
  // The engine: a step drawn between pumps, until the frames come again.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!released && std::chrono::steady_clock::now() < give_up) {
    saver.Raster().FilledBox(2, 2, 20, 20, steps % 2 == 0 ? kRed : Rgb(0, 0, 255));
    ++steps;
    saver.Host().PumpEvents();
  }
  watcher.join();
  EXPECT_EQ(steps_while_unseen, 0);
  saver.Raster().FilledBox(2, 2, 20, 20, kRed);
  EXPECT_TRUE(saver.PumpUntil([&] { return ShowsRed(compositor.Commits()); }));
}

}  // namespace
}  // namespace quorvel
