// A change of the window's size abandons the running cycle and starts a new maze on a surface of
// the new size, at once or, when it comes inside an input handler's cursor loop, as soon as that
// handler has returned; a closing window never restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/program_fixture.h"

namespace quorvel {
namespace {

using testing::FakeHost;
using testing::Input;
using testing::ProgramRun;

constexpr ClientSize kFirst{48, 36};
constexpr ClientSize kSecond{90, 70};
constexpr int kActivationPump = 2;  // Main's HideCursorLoop takes pump 1 from a counter of 0
constexpr int kResizePump = 60;     // inside the first maze's generation
constexpr int kEndPump = 900;

std::string Attach(ClientSize size) {
  return "AttachSurface " + std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::vector<std::string> Attaches(const FakeHost& host) {
  std::vector<std::string> out;
  for (const std::string& call : host.calls) {
    if (call.starts_with("AttachSurface")) out.push_back(call);
  }
  return out;
}

// Watches every pump after the resize: by then the surface and the maze must have the new size.
struct ResizeWatch {
  int resize_pump;
  ClientSize size;
  int wrong_surface = 0;
  int restarted_at = 0;

  void operator()(FakeHost& host, const frmSSMain* saver) {
    if (host.pumps <= resize_pump || host.surface == nullptr || saver == nullptr) return;
    if (host.surface->Width() != size.width || host.surface->Height() != size.height) {
      ++wrong_surface;
    }
    const MazeGrid& grid = saver->grid;
    if (restarted_at == 0 && grid.CellSize > 0 &&
        grid.OriginX * 2 + grid.Cols * grid.CellSize > kFirst.width) {
      restarted_at = host.pumps;
    }
  }
};

TEST(Resize, ASizeChangeStartsANewMazeOfTheNewSizeInEveryMode) {
  struct Case {
    const char* name;
    const char* command_line;
    int resize_pump;
  };
  const Case cases[] = {
      {"saver, during generation", "/s", kResizePump},
      {"saver, during the pause after generation", "/s", 450},
      {"preview", "/p 77", kResizePump},
  };
  for (const Case& c : cases) {
    ProgramRun run(c.command_line);
    run.host.parent_rect = ClientRect{0, 0, kFirst.width, kFirst.height};
    run.host.client_size = kFirst;
    run.host.ResizeAt(c.resize_pump, kSecond);
    run.host.At(kEndPump, Input::Close);
    ResizeWatch watch{c.resize_pump, kSecond};
    run.host.on_pump = [&](FakeHost& host) { watch(host, run.program.SaverWindow()); };
    EXPECT_EQ(run.Run(), 0) << c.name;
    EXPECT_EQ(Attaches(run.host), (std::vector<std::string>{Attach(kFirst), Attach(kSecond)}))
        << c.name;
    EXPECT_EQ(watch.wrong_surface, 0) << c.name;
    // The new maze is laid out on the new surface before the next pump.
    EXPECT_EQ(watch.restarted_at, c.resize_pump + 1) << c.name;
  }
}

TEST(Resize, ASizeChangeBeforeTheFirstActivationIsTakenWhenTheCycleStarts) {
  ProgramRun run("/s");
  run.host.ResizeAt(1, kSecond);
  run.host.At(kEndPump, Input::Close);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(Attaches(run.host), std::vector<std::string>{Attach(kSecond)});
}

TEST(Resize, ARestartInsideACursorLoopWaitsUntilTheHandlerHasReturned) {
  // A click at pump 50 runs TryExitSaver: its ShowCursorLoop pumps 51 and 52 (counter -1 to 1),
  // the refused check's HideCursorLoop pumps 53 and 54. The resize comes at 51.
  ProgramRun run("/s");
  run.host.platform_id = 1;
  run.host.verify_result = 0;
  run.host.At(50, Input::Click);
  run.host.ResizeAt(51, kSecond);
  run.host.At(kEndPump, Input::Close);
  int attached_at = 0;
  run.host.on_pump = [&](FakeHost& host) {
    if (attached_at == 0 && host.surface != nullptr && host.surface->Width() == kSecond.width) {
      attached_at = host.pumps;
    }
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.host.verify_calls, 1);
  EXPECT_EQ(Attaches(run.host), (std::vector<std::string>{Attach(kFirst), Attach(kSecond)}));
  EXPECT_EQ(attached_at, 55);
  // The cursor loops ran to their ends: the saver went on with the cursor hidden.
  EXPECT_EQ(run.host.cursor_at_verify, std::vector<int32_t>{1});
}

TEST(Resize, AClosingWindowNeverRestarts) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, Input>> script;
  };
  // Close first, resize at the same pump: the resize comes inside QueryUnload's cursor loop.
  // A key on NT closes from inside its own cursor loop, where the resize waits and is dropped.
  const Case cases[] = {
      {"close, then resize", {{kResizePump, Input::Close}, {kResizePump, Input::Resize}}},
      {"key, then resize in its cursor loop",
       {{kResizePump, Input::KeyDown}, {kResizePump + 1, Input::Resize}}},
  };
  for (const Case& c : cases) {
    ProgramRun run("/s");
    run.host.max_pumps = kEndPump;
    for (const auto& [pump, input] : c.script) {
      if (input == Input::Resize) {
        run.host.ResizeAt(pump, kSecond);
      } else {
        run.host.At(pump, input);
      }
    }
    EXPECT_EQ(run.Run(), 0) << c.name;
    EXPECT_LT(run.host.pumps, kResizePump + 10) << c.name;
    EXPECT_EQ(Attaches(run.host), std::vector<std::string>{Attach(kFirst)}) << c.name;
  }
}

TEST(Resize, ASurfaceTooSmallForOneCellKeepsTheWindowResponsiveUntilItGrows) {
  ProgramRun run("/s");
  run.host.ResizeAt(kResizePump, ClientSize{0, 0});
  run.host.ResizeAt(kResizePump + 300, kSecond);
  run.host.At(kEndPump, Input::Close);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(Attaches(run.host),
            (std::vector<std::string>{Attach(kFirst), Attach({0, 0}), Attach(kSecond)}));
  EXPECT_GT(run.program.SaverWindow()->grid.Cols, 0);
}

}  // namespace
}  // namespace quorvel
