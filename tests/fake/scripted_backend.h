// A backend whose system is a script: the tests' stand-in for a window system under the backend
// host. Each ReadEvents that asks the system runs the next step of the script; every call is
// logged, the clock is the test's to move (and to coarsen, as a browser's is), and a key can be
// reported from a call of the test's choosing, as a backend that breaks the rule on events would.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend.h"

namespace quorvel {

class ScriptedBackend final : public Backend {
 public:
  // Each ReadEvents that asks the system runs the next step of the script.
  std::deque<std::function<void(BackendEvents&)>> script;
  WindowKind kind = WindowKind::FullScreen;
  double clock = 0.0;
  bool unread = false;
  std::optional<Hwnd> embed_result = 7;
  // The call ("wait", "place", "present", "find") that reports a key to the window's events, as
  // a backend may that reads the system there, or wrongly keeps what it read for later.
  std::string reports_in;
  // What happened, in order: "present N wait", "present N frame", "wait T", "read", "peek",
  // "pointer hidden", "pointer shown", "place ...".
  std::vector<std::string> log;
  BackendEvents* events = nullptr;
  // When the system was asked, and when frames were shown (not before a wait).
  std::vector<double> read_times;
  std::vector<double> frame_times;
  double coarse = 0.0;
  long clock_reads = 0;

  void ReadEvents(BackendEvents& e, bool ask_system) override {
    if (!ask_system) {
      log.emplace_back("peek");
      return;
    }
    log.emplace_back("read");
    read_times.push_back(clock);
    if (script.empty()) return;
    auto step = std::move(script.front());
    script.pop_front();
    step(e);
  }
  bool HasUnread() override { return unread; }
  void Wait(int timeout_ms) override {
    Report("wait");
    log.push_back("wait " + std::to_string(timeout_ms));
    if (on_wait) on_wait();
  }
  // Each Unwatched gives the next report; none left: the window is seen.
  std::deque<bool> unwatched;
  std::function<void()> on_wait;
  bool Unwatched() override {
    if (unwatched.empty()) return false;
    const bool report = unwatched.front();
    unwatched.pop_front();
    return report;
  }
  int UnwatchedWaitMs() const override { return 1000; }
  WindowKind Kind() const override { return kind; }
  void MakeWindow(BackendEvents& e) override { events = &e; }
  void ShowWindow() override {}
  void SetTitle(const std::string&) override {}
  void FillScreen() override {}
  Hwnd WindowHandle() const override { return events != nullptr ? 5 : 0; }
  ClientSize WindowSize() const override { return {64, 48}; }
  void DestroyWindow() override { log.emplace_back("destroy"); }
  void SetPointerHidden(bool hidden) override {
    log.emplace_back(hidden ? "pointer hidden" : "pointer shown");
  }
  std::optional<ClientSize> ClientSizeOf(Hwnd window) override {
    if (window != 9) return std::nullopt;
    return ClientSize{152, 112};
  }
  std::optional<Hwnd> Embed(Hwnd) override { return embed_result; }
  int32_t Place(const WindowPlacement& p) override {
    Report("place");
    std::string entry = "place";
    if (p.size)
      entry += " size " + std::to_string(p.size->width) + "x" + std::to_string(p.size->height);
    if (p.position)
      entry +=
          " at " + std::to_string(p.position->first) + "," + std::to_string(p.position->second);
    if (p.raise) entry += " raise";
    if (p.show) entry += " show";
    log.push_back(entry);
    return 1;
  }
  void CreateFramebuffer(RasterSurface&) override { log.emplace_back("framebuffer"); }
  void Present(const DirtyRects& rects, bool before_wait) override {
    Report("present");
    if (rects.rects.empty() && before_wait) return;
    if (!before_wait) frame_times.push_back(clock);
    log.push_back("present " + std::to_string(rects.Count()) + (before_wait ? " wait" : " frame"));
  }
  SaverClaim ClaimFullScreenSaver() override { return SaverClaim::Claimed; }
  bool AnotherInstanceRunning() override { return false; }
  Hwnd FindWindowTitled(const char*) override {
    Report("find");
    return 0;
  }
  float Timer() override { return 0.0F; }
  double Monotonic() override {
    ++clock_reads;
    // A browser's clock: coarsened to `coarse` seconds when set.
    return coarse > 0.0 ? std::floor(clock / coarse) * coarse : clock;
  }

  std::vector<std::string> Take(const std::string& prefix) {
    std::vector<std::string> taken;
    for (const std::string& entry : log) {
      if (entry.rfind(prefix, 0) == 0) taken.push_back(entry);
    }
    return taken;
  }

 private:
  void Report(const std::string& call) {
    if (call == reports_in && events != nullptr) events->Input(SaverInput::KeyDown);
  }
};

}  // namespace quorvel
