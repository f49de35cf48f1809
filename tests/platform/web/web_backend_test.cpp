// The web backend under the backend host, with a browser that writes down what it is asked:
// the page's actions reach the saver in the order they came, the frame is handed back to the
// browser only after its budget and with the canvas current, the pointer is shown and hidden once
// per change, and the page's new sizes become resizes only when they differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_backend.h"
#include "shell/backend_host.h"

namespace quorvel {
namespace {

class FakeBrowser final : public Browser {
 public:
  void Yield() override { calls.emplace_back("yield"); }
  void Wait(double milliseconds) override {
    calls.push_back("wait " + std::to_string(static_cast<int>(milliseconds)));
  }
  double NowMs() override { return now_ms; }
  double TimeOfDay() override { return 0.0; }
  void Present(const uint8_t*, int32_t width, int32_t height,
               const std::vector<PixelRect>& rects) override {
    for (const PixelRect& rect : rects) {
      calls.push_back("present " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                      std::to_string(rect.width) + "x" + std::to_string(rect.height) + " of " +
                      std::to_string(width) + "x" + std::to_string(height));
    }
    ++present_calls;
  }
  void SetPointerVisible(bool visible) override {
    calls.push_back(visible ? "pointer shown" : "pointer hidden");
  }

  double now_ms = 1000.0;
  std::vector<std::string> calls;
  int present_calls = 0;
};

class FakeDialogs final : public DialogViews {
 public:
  void ShowOptions(frmOptions&) override {}
  bool Active() const override { return open; }
  bool InputWakesWaits() const override { return wakes_waits; }
  void Iterate() override {}
  void Deliver() override {}

  bool open = false;
  bool wakes_waits = false;
};

class EventLog final : public SaverWindowEvents {
 public:
  void Activate() override { events.emplace_back("activate"); }
  void Click() override { events.emplace_back("click"); }
  void KeyDown() override { events.emplace_back("key"); }
  void MouseMove() override { events.emplace_back("move"); }
  void QueryUnload() override { events.emplace_back("close"); }
  void Resized() override { events.emplace_back("resize"); }

  std::vector<std::string> events;
};

class WebBackendTest : public ::testing::Test {
 protected:
  using Calls = std::vector<std::string>;

  // The saver's window made and shown, drawing on a 40 x 30 canvas, and its first frame shown.
  void OpenSaver() {
    host.CreateSaverWindow(log);
    host.ShowSaverWindow();
    surface.Resize(40, 30);
    host.AttachSurface(surface);
    Pump();
    browser.calls.clear();
    log.events.clear();
  }

  void Pump(double after_ms = 2.0) {
    browser.now_ms += after_ms;
    host.PumpEvents();
  }

  FakeBrowser browser;
  WebBackend backend{browser, ClientSize{40, 30}, ClientSize{20, 15}};
  FakeDialogs dialogs;
  BackendHost host{backend, dialogs, "/s", 0};
  EventLog log;
  RasterSurface surface;
};

TEST_F(WebBackendTest, TheFirstActivationAndThePagesActionsReachTheSaverInTheOrderTheyCame) {
  host.CreateSaverWindow(log);
  // Recorded while the module was being made, before the program ran.
  backend.Record(WebActionKind::MouseMove);
  host.ShowSaverWindow();
  backend.Record(WebActionKind::Click);
  backend.Record(WebActionKind::KeyDown);
  backend.Record(WebActionKind::Close);
  backend.Record(WebActionKind::MouseMove);
  Pump();
  // The page's script only hands actions over while the program is in the browser, so what came
  // before the program showed its window is read after the activation.
  EXPECT_EQ(log.events, (Calls{"activate", "move", "click", "key", "close"}));
  EXPECT_FALSE(host.HasOpenWindows());
  EXPECT_EQ(backend.Pumps(), 1.0);
}

TEST_F(WebBackendTest, AProgramWithoutASaverWindowDropsTheSaversInputAndWaits) {
  // The options panel's page: a stray close of the saver's kinds neither ends it nor keeps the
  // program from waiting.
  backend.Record(WebActionKind::Close);
  backend.Record(WebActionKind::KeyDown);
  EXPECT_NO_THROW(Pump());
  host.WaitForEvents();
  EXPECT_EQ(browser.calls, (Calls{"wait 100"}));
}

TEST_F(WebBackendTest, TheFrameGoesBackToTheBrowserAfterItsBudgetWithTheCanvasCurrent) {
  OpenSaver();
  surface.FilledBox(2, 3, 5, 6, 0xFFFFFF);
  // Within the budget and within the display frame: nothing is shown, nothing handed back.
  Pump(5.0);
  EXPECT_TRUE(browser.calls.empty());
  // The budget has passed, the display frame not yet: the canvas is brought up to date just
  // before the browser paints it.
  Pump(8.0);
  EXPECT_EQ(browser.calls, (Calls{"present 2,3 4x4 of 40x30", "yield"}));
  browser.calls.clear();
  // The budget counts afresh from the hand-back.
  Pump(11.0);
  EXPECT_TRUE(browser.calls.empty());
  Pump(1.5);
  EXPECT_EQ(browser.calls, (Calls{"yield"}));
}

TEST_F(WebBackendTest, AFramesRectanglesGoToThePageInOneCall) {
  OpenSaver();
  host.WaitForInput(0.0);  // the first picture
  browser.calls.clear();
  browser.present_calls = 0;
  surface.FilledBox(0, 0, 1, 1, 0xFFFFFF);
  surface.FilledBox(30, 20, 31, 21, 0xFFFFFF);
  host.WaitForInput(0.0);
  EXPECT_EQ(browser.calls,
            (Calls{"present 0,0 2x2 of 40x30", "present 30,20 2x2 of 40x30", "wait 0"}));
  EXPECT_EQ(browser.present_calls, 1);
  // Nothing changed: no call at all.
  host.WaitForInput(0.0);
  EXPECT_EQ(browser.present_calls, 1);
}

TEST_F(WebBackendTest, AWaitShowsEverythingDrawnAndCountsAsAHandBack) {
  OpenSaver();
  surface.FilledBox(0, 0, 9, 0, 0xFFFFFF);
  host.WaitForInput(0.2501);
  EXPECT_EQ(browser.calls, (Calls{"present 0,0 10x1 of 40x30", "wait 251"}));
  browser.calls.clear();
  Pump(11.0);
  EXPECT_TRUE(browser.calls.empty());
  // Input that came meanwhile is taken before the program would wait again.
  backend.Record(WebActionKind::MouseMove);
  host.WaitForEvents();
  EXPECT_TRUE(browser.calls.empty());
  Pump();
  EXPECT_EQ(log.events, (Calls{"move"}));
}

TEST_F(WebBackendTest, AnOpenDialogIsLookedAtOftenOnlyWhenItsInputLeavesTheWaitAsleep) {
  struct Case {
    bool open;
    bool wakes_waits;
    const char* wait;
  };
  for (const Case c : {Case{false, false, "wait 100"}, Case{true, false, "wait 10"},
                       Case{true, true, "wait 100"}}) {
    dialogs.open = c.open;
    dialogs.wakes_waits = c.wakes_waits;
    browser.calls.clear();
    host.WaitForEvents();
    EXPECT_EQ(browser.calls, (Calls{c.wait})) << c.open << c.wakes_waits;
  }
}

TEST_F(WebBackendTest, ThePointerIsHiddenAndShownOncePerChangeOfTheCursorCounter) {
  OpenSaver();
  EXPECT_EQ(host.ShowCursor(false), -1);
  EXPECT_EQ(host.ShowCursor(false), -2);
  EXPECT_EQ(host.ShowCursor(true), -1);
  EXPECT_EQ(host.ShowCursor(true), 0);
  EXPECT_EQ(host.ShowCursor(true), 1);
  EXPECT_EQ(browser.calls, (Calls{"pointer hidden", "pointer shown"}));
}

TEST_F(WebBackendTest, APageSizeThatDiffersIsOneResizeOnceTheSaverIsShown) {
  host.CreateSaverWindow(log);
  // Before the window is shown the core reads the size when it lays out its first maze.
  backend.Resize(ClientSize{50, 30});
  EXPECT_EQ(host.SaverClientSize(), (ClientSize{50, 30}));
  host.ShowSaverWindow();
  backend.Resize(ClientSize{50, 30});
  Pump();
  EXPECT_EQ(log.events, (Calls{"activate"}));
  backend.Resize(ClientSize{60, 30});
  backend.Resize(ClientSize{70, 35});
  Pump();
  EXPECT_EQ(log.events, (Calls{"activate", "resize"}));
  EXPECT_EQ(host.SaverClientSize(), (ClientSize{70, 35}));
}

TEST_F(WebBackendTest, OnlyThePagesElementHoldsAPreview) {
  host.CreateSaverWindow(log);
  ClientRect rect{};
  ASSERT_EQ(host.GetClientRect(kPageWindow, rect), 1);
  EXPECT_EQ(rect.right, 20);
  EXPECT_EQ(rect.bottom, 15);
  EXPECT_EQ(host.GetClientRect(7, rect), 0);
  EXPECT_EQ(host.SetParent(kSaverWindow, kPageWindow), 0);
  Pump();
  EXPECT_TRUE(host.HasOpenWindows());
  // An element the page does not have: the preview has nowhere to be seen and ends.
  host.SetParent(kSaverWindow, 7);
  Pump();
  EXPECT_EQ(log.events, (Calls{"close"}));
}

}  // namespace
}  // namespace quorvel
