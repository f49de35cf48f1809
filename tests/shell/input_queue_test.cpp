// The input queue every backend shares: a handler that pumps delivers the rest from inside its own
// frame, and each input still reaches the core once, in arrival order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/input_queue.h"

namespace quorvel {
namespace {

class ReentrantWindow final : public SaverWindowEvents {
 public:
  explicit ReentrantWindow(InputQueue& queue) : queue_(queue) {}
  std::vector<std::string> seen;
  int closings = 0;
  // The core's cursor loops pump from inside a handler.
  void Activate() override {
    seen.emplace_back("activate");
    queue_.Deliver(*this, [this] { ++closings; });
  }
  void Click() override { seen.emplace_back("click"); }
  void KeyDown() override { seen.emplace_back("key"); }
  void MouseMove() override { seen.emplace_back("move"); }
  void QueryUnload() override {
    seen.emplace_back("unload");
    queue_.Deliver(*this, [this] { ++closings; });
  }
  void Resized() override { seen.emplace_back("resized"); }

 private:
  InputQueue& queue_;
};

TEST(InputQueue, HandlersThatPumpSeeEachInputOnceInOrder) {
  InputQueue queue;
  ReentrantWindow window(queue);
  for (SaverInput input : {SaverInput::Activate, SaverInput::MouseMove, SaverInput::Close,
                           SaverInput::KeyDown, SaverInput::Close}) {
    queue.Push(input);
  }
  EXPECT_TRUE(queue.EndingQueued());
  queue.Deliver(window, [&] { ++window.closings; });
  EXPECT_EQ(window.seen, (std::vector<std::string>{"activate", "move", "unload"}));
  EXPECT_EQ(window.closings, 1);
  EXPECT_TRUE(queue.Closed());
  EXPECT_TRUE(queue.Empty());
}

TEST(InputQueue, OnlyKeysClicksAndClosesCountAsEnding) {
  InputQueue queue;
  queue.Push(SaverInput::Activate);
  queue.Push(SaverInput::MouseMove);
  queue.Push(SaverInput::Resize);
  EXPECT_FALSE(queue.EndingQueued());
  EXPECT_FALSE(queue.CloseQueued());
  queue.Push(SaverInput::Click);
  EXPECT_TRUE(queue.EndingQueued());
  EXPECT_FALSE(queue.CloseQueued());
}

}  // namespace
}  // namespace quorvel
