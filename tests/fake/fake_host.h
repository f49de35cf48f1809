// A scripted stand-in for the platform: input events delivered at chosen pumps, a controllable
// clock, the cursor display counter, scripted password services and version query, scripted
// random draws, and a record of every window call.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/host.h"

namespace quorvel::testing {

using Input = SaverInput;

// Draws in order from a script, then from a seeded generator once the script runs out.
class ScriptedRandom final : public RandomSource {
 public:
  float Next() override;
  float Peek(std::size_t ahead) const override;
  void Seed(uint32_t seed) override { seeds.push_back(seed); }

  std::deque<float> script;
  std::vector<uint32_t> seeds;
  int draws = 0;

 private:
  DefaultRandom fallback_{12345};
};

// Thrown when a test's script has run out while the program still waits for input.
struct ScriptExhausted {};

class FakeHost final : public Host {
 public:
  // Scripting.
  std::string command_line;
  int32_t version_result = 1;
  uint32_t platform_id = kVerPlatformWin32Nt;
  bool another_instance = false;
  SaverClaim claim = SaverClaim::Claimed;
  int claims = 0;                            // calls of ClaimFullScreenSaver
  std::vector<std::string> existing_titles;  // top-level windows of other programs
  int32_t cursor_counter = 0;
  std::optional<int32_t> verify_result = 1;  // nothing: password.cpl missing
  bool password_change_available = true;
  ClientSize client_size{640, 480};
  std::optional<ClientRect> parent_rect;  // the preview parent's client rect, if it exists
  double clock = 0.0;                     // seconds since midnight
  double clock_per_pump = 0.0;
  double clock_per_read = 0.0;
  double steady = 0.0;      // the steady clock's seconds; only waits that pass time move it
  int max_pumps = 1000000;  // then ScriptExhausted
  ScriptedRandom random;
  std::optional<uint32_t> handed_seed;  // a further monitor's part's
  // Each input fires once the pump count has reached its pump number.
  void At(int pump, Input input);
  // The window takes this client size once the pump count has reached `pump`, and records Resize.
  void ResizeAt(int pump, ClientSize size);
  // The input fires at the first pump at which the clock has reached `seconds`; a wait for input
  // that passes time ends then.
  void AtTime(double seconds, Input input);
  // A wait for input moves the clock on by its length (or to the next timed input), as a real
  // wait would; otherwise only pumps and reads move it.
  bool waits_pass_time = false;
  // Called at every pump, after the scripted inputs, for tests that watch the run.
  std::function<void(FakeHost&)> on_pump;

  // Observation.
  std::vector<std::string> calls;  // every window call, in order
  int pumps = 0;
  std::vector<std::pair<std::string, Hwnd>> password_changes;
  int verify_calls = 0;
  std::vector<int32_t> cursor_at_verify;  // the display counter when each check was asked
  bool saver_created = false;
  bool saver_shown = false;
  bool saver_closed = false;
  bool options_shown = false;
  std::string saver_title;
  RasterSurface* surface = nullptr;
  int presents = 0;
  std::vector<double> waits;  // the longest time each wait for input was allowed

  static constexpr Hwnd kSaverHandle = 4242;
  static constexpr int32_t kSaverStyle = 0x16CF0000;

  std::string CommandLineText() override { return command_line; }
  int32_t GetVersionExA(OsVersionInfo& info) override;
  SaverClaim ClaimFullScreenSaver() override {
    ++claims;
    return claim;
  }
  bool AnotherInstanceRunning() override { return another_instance; }
  Hwnd FindWindowA(const char* title) override;
  int32_t ShowCursor(bool show) override;
  void CreateSaverWindow(SaverWindowEvents& events) override;
  void ShowSaverWindow() override;
  void SetSaverTitle(const std::string& title) override;
  void SetSaverScalePixels() override { calls.push_back("ScalePixels"); }
  void SetSaverMaximized() override { calls.push_back("Maximized"); }
  Hwnd SaverWindowHandle() override { return kSaverHandle; }
  ClientSize SaverClientSize() override { return client_size; }
  void AttachSurface(RasterSurface& s) override;
  void SetAutoRedraw(bool on) override;
  void CloseSaverWindow() override;
  int32_t GetClientRect(Hwnd window, ClientRect& rect) override;
  int32_t GetWindowLongA(Hwnd window, int32_t index) override;
  int32_t SetWindowLongA(Hwnd window, int32_t index, int32_t value) override;
  Hwnd SetParent(Hwnd child, Hwnd parent) override;
  int32_t SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx, int32_t cy,
                       uint32_t flags) override;
  void ShowOptionsDialog(frmOptions& dialog) override;
  std::optional<int32_t> VerifyScreenSavePwd(Hwnd window) override;
  bool PwdChangePasswordA(const std::string& provider, Hwnd parent) override;
  RandomSource& Random() override { return random; }
  std::optional<uint32_t> HandedSeed() override { return handed_seed; }
  bool HasOpenWindows() override { return (saver_created && !saver_closed) || options_shown; }
  void WaitForEvents() override {}
  void PumpEvents() override;
  void WaitForInput(double max_seconds) override;
  float Timer() override;
  double Monotonic() override { return steady; }

 private:
  struct Scheduled {
    int pump;
    Input input;
    std::optional<ClientSize> size;  // the new client size of a Resize
  };
  void Schedule(const Scheduled& scheduled);
  struct Timed {
    double seconds;
    Input input;
  };
  std::deque<Scheduled> inputs_;
  std::deque<Timed> timed_inputs_;
  SaverWindowEvents* events_ = nullptr;
  bool activation_pending_ = false;
  int32_t style_ = kSaverStyle;
};

}  // namespace quorvel::testing
