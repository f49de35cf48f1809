// The backend host over a scripted backend: what every window system's saver does alike. Input
// and the first activation reach the core in arrival order, a burst of resizes is one, nothing
// follows a close; what is drawn is on screen once per frame and always before a wait or the end;
// the pointer is hidden only over a full-screen saver; the Windows-shaped calls mean what the core
// expects of them; a backend reports events only from within the host's calls of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/backend_host.h"
#include "shell/program_end.h"
#include "tests/fake/scripted_backend.h"

namespace quorvel {
namespace {

class RecordingWindow final : public SaverWindowEvents {
 public:
  std::vector<std::string> seen;
  std::function<void()> on_move;
  void Activate() override { seen.emplace_back("activate"); }
  void Click() override { seen.emplace_back("click"); }
  void KeyDown() override { seen.emplace_back("key"); }
  void MouseMove() override {
    seen.emplace_back("move");
    if (on_move) on_move();
  }
  void QueryUnload() override { seen.emplace_back("unload"); }
  void Resized() override { seen.emplace_back("resized"); }
};

class NoDialogViews final : public DialogViews {
 public:
  bool active = false;
  void ShowOptions(frmOptions&) override {}
  bool Active() const override { return active; }
  void Iterate() override {}
  void Deliver() override {}
};

constexpr double kMs = 0.001;

class BackendHostTest : public ::testing::Test {
 protected:
  ScriptedBackend backend;
  NoDialogViews dialogs;
  BackendHost host{backend, dialogs, "/s", 1};
  RecordingWindow window;
  RasterSurface surface{64, 48};

  void Open() {
    host.CreateSaverWindow(window);
    host.ShowSaverWindow();
  }
  // A pump at a time the pump asks the system again.
  void PumpLater() {
    backend.clock += 2 * kMs;
    host.PumpEvents();
  }
};

TEST_F(BackendHostTest, InputAndTheActivationReachTheCoreInArrivalOrder) {
  Open();
  backend.script.push_back([](BackendEvents& e) {
    e.Input(SaverInput::MouseMove);
    e.Input(SaverInput::Resize);
    e.Input(SaverInput::Resize);
    e.Input(SaverInput::KeyDown);
    e.Input(SaverInput::Resize);
  });
  backend.script.push_back([](BackendEvents& e) { e.Input(SaverInput::Resize); });
  PumpLater();
  PumpLater();
  EXPECT_EQ(window.seen,
            (std::vector<std::string>{"activate", "move", "resized", "key", "resized"}));
}

TEST_F(BackendHostTest, NothingReachesTheCoreAfterAClose) {
  Open();
  host.AttachSurface(surface);
  surface.FilledBox(1, 1, 4, 4, 0x010203);
  backend.script.push_back([](BackendEvents& e) {
    e.Input(SaverInput::Close);
    e.Input(SaverInput::KeyDown);
    e.Input(SaverInput::Close);
  });
  PumpLater();
  EXPECT_EQ(window.seen, (std::vector<std::string>{"activate", "unload"}));
  // The last picture went out before the core heard of the close, and nothing more is shown.
  const std::vector<std::string> presents = backend.Take("present");
  ASSERT_FALSE(presents.empty());
  EXPECT_EQ(presents.back(), "present 1 wait");
  // The window went, once and after that picture, before the program's end gives anything back.
  ASSERT_EQ(backend.Take("destroy").size(), 1U);
  EXPECT_EQ(backend.log.back(), "destroy");
  EXPECT_FALSE(host.HasOpenWindows());
  surface.FilledBox(5, 5, 9, 9, 0x010203);
  host.WaitForInput(0.5);
  EXPECT_EQ(backend.Take("present").size(), presents.size());
}

TEST_F(BackendHostTest, InputBeforeAnyWindowIsDroppedSoWaitsCanBlock) {
  backend.script.push_back([](BackendEvents& e) { e.Input(SaverInput::MouseMove); });
  backend.clock = 1.0;
  host.PumpEvents();
  host.WaitForInput(0.5);
  EXPECT_EQ(backend.Take("wait"), (std::vector<std::string>{"wait 500"}));
}

TEST_F(BackendHostTest, ACloseBeforeAnyWindowEndsTheProgram) {
  backend.script.push_back([](BackendEvents& e) { e.Input(SaverInput::Close); });
  backend.clock = 1.0;
  EXPECT_THROW(host.PumpEvents(), ProgramEnd);
}

TEST_F(BackendHostTest, ChangesAreShownOncePerFrameAndAllBeforeAWait) {
  Open();
  host.AttachSurface(surface);
  host.WaitForInput(0.0);  // the first picture
  backend.log.clear();

  surface.FilledBox(1, 1, 4, 4, 0x010203);
  backend.clock += 5 * kMs;
  host.PumpEvents();
  EXPECT_TRUE(backend.Take("present").empty()) << "within the frame nothing is shown";
  backend.clock += 15 * kMs;
  host.PumpEvents();
  EXPECT_EQ(backend.Take("present"), (std::vector<std::string>{"present 1 frame"}));

  backend.log.clear();
  surface.FilledBox(10, 10, 14, 14, 0x010203);
  host.WaitForInput(0.25);
  EXPECT_EQ(backend.log, (std::vector<std::string>{"present 1 wait", "wait 250"}));
}

// Nobody sees the window (monitors off, no frame asked for): the pump shows what the steps drew
// and waits, step after step of the backend's wait, until the backend sees a viewer again or
// input is unread; a pump while the window is seen never waits.
TEST_F(BackendHostTest, APumpWhileNobodySeesTheWindowShowsTheOwedFrameAndWaits) {
  Open();
  host.AttachSurface(surface);
  host.WaitForInput(0.0);
  PumpLater();  // the activation
  for (const bool input_comes : {false, true}) {
    SCOPED_TRACE(input_comes ? "input comes" : "seen again");
    backend.log.clear();
    surface.FilledBox(1, 1, 4, 4, 0x010203);
    backend.unwatched = {true, true, true, input_comes};
    int waits = 0;
    backend.on_wait = [&] { backend.unread = input_comes && ++waits == 2; };
    PumpLater();
    EXPECT_EQ(backend.log,
              (std::vector<std::string>{"read", "present 1 wait", "wait 1000", "wait 1000"}));
    backend.unread = false;
    backend.unwatched.clear();
    backend.log.clear();
    PumpLater();
    EXPECT_TRUE(backend.Take("wait").empty());
  }
}

TEST_F(BackendHostTest, AWaitDoesNotBlockWhileInputIsQueuedOrUnread) {
  Open();
  host.WaitForInput(1.0);
  EXPECT_TRUE(backend.Take("wait").empty()) << "the activation is queued";
  host.PumpEvents();
  backend.unread = true;
  host.WaitForEvents();
  EXPECT_TRUE(backend.Take("wait").empty());
  backend.unread = false;
  dialogs.active = true;
  host.WaitForEvents();
  EXPECT_EQ(backend.Take("wait"), (std::vector<std::string>{"wait 10"}));
}

TEST_F(BackendHostTest, ThePumpAsksTheSystemAtMostOnceAMillisecond) {
  Open();
  backend.clock = 1.0;
  host.PumpEvents();
  backend.clock += 0.2 * kMs;
  host.PumpEvents();
  backend.clock += 1.0 * kMs;
  host.PumpEvents();
  EXPECT_EQ(backend.log, (std::vector<std::string>{"read", "peek", "read"}));
}

// Steps `step_seconds` apart for `seconds`, each drawing and pumping.
void Steps(ScriptedBackend& backend, BackendHost& host, RasterSurface& surface, double seconds,
           double step_seconds) {
  for (const double end = backend.clock + seconds; backend.clock < end;) {
    backend.clock += step_seconds;
    surface.FilledBox(1, 1, 2, 2, 0x010203);
    host.PumpEvents();
  }
}

// Every gap is between `least` and `least + late`.
void ExpectGaps(const std::vector<double>& times, double least, double late, const char* what) {
  ASSERT_GE(times.size(), 2U) << what;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    EXPECT_GE(gap, least - 1e-9) << what << " " << i;
    EXPECT_LE(gap, least + late + 1e-9) << what << " " << i;
  }
}

TEST_F(BackendHostTest, StepsMicrosecondsApartAreReadAndShownAtTheFirstPumpThatIsDue) {
  // However seldom the pumps between read the clock, the system is asked at the first pump a
  // millisecond after the last time and a frame goes out at the first pump a frame after the
  // last, as when every pump reads the clock.
  constexpr double kFrame = 1.0 / 60.0;
  for (const double step : {1e-6, 4e-6, 30e-6, 300e-6}) {
    ScriptedBackend scripted;
    NoDialogViews none;
    BackendHost stepping{scripted, none, "/s", 1};
    RecordingWindow seen;
    RasterSurface picture{64, 48};
    stepping.CreateSaverWindow(seen);
    stepping.ShowSaverWindow();
    stepping.AttachSurface(picture);
    scripted.clock = 1.0;
    stepping.WaitForInput(0.0);
    Steps(scripted, stepping, picture, 0.1, step);
    ExpectGaps(scripted.read_times, kMs, step, "reads");
    ExpectGaps(scripted.frame_times, kFrame, step, "frames");
  }
}

TEST_F(BackendHostTest, AClockCoarserThanThePumpsIsReadSeldomAndFramesKeepTheirPace) {
  // Pumps 0.2 us apart under a clock that moves every 100 us: most readings show no time passing,
  // yet the pumps are timed from those that do, and only a few read it between two of its ticks.
  constexpr double kFrame = 1.0 / 60.0;
  constexpr double kCoarse = 100e-6;
  constexpr double kStep = 0.2e-6;
  Open();
  host.AttachSurface(surface);
  backend.coarse = kCoarse;
  backend.clock = 1.0;
  host.WaitForInput(0.0);
  backend.clock_reads = 0;
  constexpr double kSeconds = 0.1;
  Steps(backend, host, surface, kSeconds, kStep);
  const double pumps = kSeconds / kStep;
  EXPECT_LT(static_cast<double>(backend.clock_reads), pumps / 50) << backend.clock_reads;
  ExpectGaps(backend.frame_times, kFrame - kCoarse, 3 * kCoarse, "frames");
}

TEST_F(BackendHostTest, ThePumpAfterAWaitOrAnInputReadsTheClock) {
  Open();
  host.AttachSurface(surface);
  backend.clock = 1.0;
  Steps(backend, host, surface, 0.01, 1e-6);
  // The wait lasted 5 ms: the next pump asks the system, however fast the pumps were before.
  host.WaitForInput(0.005);
  backend.clock += 0.005;
  backend.log.clear();
  host.PumpEvents();
  EXPECT_EQ(backend.Take("read").size(), 1U);
  // A handler may take any time too: this one 5 ms.
  Steps(backend, host, surface, 0.01, 1e-6);
  window.on_move = [this] { backend.clock += 0.005; };
  backend.script.push_back([](BackendEvents& e) { e.Input(SaverInput::MouseMove); });
  while (window.seen.back() != "move") {
    backend.clock += 1e-6;
    host.PumpEvents();
  }
  backend.log.clear();
  host.PumpEvents();
  EXPECT_EQ(backend.Take("read").size(), 1U);
}

TEST_F(BackendHostTest, AnExposedPartIsPutAgainOnlyWithAutoRedraw) {
  Open();
  host.AttachSurface(surface);
  host.WaitForInput(0.0);  // the first picture
  backend.log.clear();
  const auto expose = [](BackendEvents& e) { e.Exposed(PixelRect{0, 0, 8, 8}); };
  backend.script.push_back(expose);
  PumpLater();
  host.SetAutoRedraw(true);
  backend.script.push_back(expose);
  PumpLater();
  EXPECT_EQ(backend.Take("present"), (std::vector<std::string>{"present 1 frame"}));
}

TEST(BackendHostPointer, HiddenOnlyOverAFullScreenSaver) {
  struct Case {
    WindowKind kind;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {WindowKind::FullScreen,
       {"pointer hidden", "pointer hidden", "pointer hidden", "pointer shown"}},
      {WindowKind::Windowed, {}},
      {WindowKind::Given, {}},
  };
  for (const Case& c : cases) {
    ScriptedBackend backend;
    backend.kind = c.kind;
    NoDialogViews dialogs;
    BackendHost host(backend, dialogs, "/s", 1);
    EXPECT_EQ(host.ShowCursor(false), -1);
    EXPECT_EQ(host.ShowCursor(false), -2);
    EXPECT_EQ(host.ShowCursor(true), -1);
    EXPECT_EQ(host.ShowCursor(true), 0);
    EXPECT_EQ(backend.Take("pointer"), c.expected) << static_cast<int>(c.kind);
  }
}

TEST_F(BackendHostTest, WindowsShapedCallsMeanWhatTheCoreExpects) {
  Open();
  const Hwnd saver = host.SaverWindowHandle();
  ClientRect rect;
  EXPECT_EQ(host.GetClientRect(9, rect), 1);
  EXPECT_EQ(rect.right, 152);
  EXPECT_EQ(rect.bottom, 112);
  EXPECT_EQ(host.GetClientRect(3, rect), 0);

  EXPECT_EQ(host.SetWindowLongA(saver, GWL_STYLE, WS_CHILD), static_cast<int32_t>(0x80000000U));
  EXPECT_EQ(host.GetWindowLongA(saver, GWL_STYLE), WS_CHILD);
  EXPECT_EQ(host.SetWindowLongA(saver, GWL_HWNDPARENT, 9), 0);
  EXPECT_EQ(host.GetWindowLongA(saver, GWL_HWNDPARENT), 9);
  EXPECT_EQ(host.GetWindowLongA(3, GWL_STYLE), 0) << "another window";

  EXPECT_EQ(host.SetWindowPos(saver, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE), 1);
  EXPECT_EQ(host.SetWindowPos(saver, 0, 3, 4, 152, 112, SWP_NOZORDER | SWP_SHOWWINDOW), 1);
  EXPECT_EQ(host.SetWindowPos(3, 0, 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(backend.Take("place"),
            (std::vector<std::string>{"place raise", "place size 152x112 at 3,4 show"}));

  EXPECT_EQ(host.SetParent(saver, 9), 7);
  backend.embed_result.reset();
  EXPECT_EQ(host.SetParent(saver, 9), 0);
  PumpLater();
  EXPECT_EQ(window.seen, (std::vector<std::string>{"activate", "unload"}))
      << "a preview with nowhere to be seen ends";
}

// From within ReadEvents, Wait or a window call a report is queued as any other; from anywhere
// else (here a query of the system, or a kept BackendEvents used between calls) a debug build
// ends at once, naming the event and the rule, before any handler of the core could run there.
TEST(BackendHostRuleDeathTest, ABackendReportsOnlyFromWithinTheHostsCalls) {
  for (const char* call : {"wait", "place", "present"}) {
    ScriptedBackend backend;
    NoDialogViews dialogs;
    BackendHost host(backend, dialogs, "/s", 1);
    RecordingWindow window;
    RasterSurface surface{64, 48};
    host.CreateSaverWindow(window);
    host.ShowSaverWindow();
    host.AttachSurface(surface);
    host.PumpEvents();
    backend.reports_in = call;
    host.SetWindowPos(host.SaverWindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    host.WaitForInput(0.5);
    backend.clock += 0.1;
    host.PumpEvents();
    EXPECT_EQ(window.seen, (std::vector<std::string>{"activate", "key"})) << call;
  }

#ifdef NDEBUG
  GTEST_SKIP() << "only debug builds check where a backend reports from";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScriptedBackend backend;
  NoDialogViews dialogs;
  BackendHost host(backend, dialogs, "/s", 1);
  RecordingWindow window;
  host.CreateSaverWindow(window);
  host.ShowSaverWindow();
  backend.reports_in = "find";
  EXPECT_DEATH(host.FindWindowA("Quorvel"),
               "the backend reported Input\\(KeyDown\\) outside ReadEvents, Wait and the window "
               "calls");
  EXPECT_DEATH(backend.events->Exposed(PixelRect{0, 0, 8, 8}),
               "the backend reported Exposed\\(0, 0, 8, 8\\) outside ReadEvents");
}

}  // namespace
}  // namespace quorvel
