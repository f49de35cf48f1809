// The host of the web saver. The page's script records what the user does (web_actions.h) and
// the core takes it from PumpEvents, which hands control back to the browser once per display
// frame; waits hand it back until input comes or their time is up. pctMaze draws straight into
// the canvas's RGBA layout, and the rectangles it changed reach the canvas before every hand-back.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"
#include "engine/frame_pacer.h"
#include "platform/web/web_actions.h"
#include "shell/host.h"

namespace quorvel {

// The page element a preview is embedded in, and the saver window itself.
constexpr Hwnd kPageWindow = 1;
constexpr Hwnd kSaverWindow = 2;

class WebHost final : public Host {
 public:
  // client: the saver window's size in canvas pixels; page: the preview's element.
  WebHost(std::string command_line, ClientSize client, ClientSize page);

  // From the page's script, while the program waits.
  void Record(WebAction action) { queue_.push_back(std::move(action)); }
  // The saver window's element has a new size: a resize for the core, when it differs.
  void Resize(ClientSize size);
  // Event pumps so far: one per animation step while a maze is drawn.
  double Pumps() const { return static_cast<double>(pumps_); }

  std::string CommandLineText() override { return command_line_; }
  int32_t GetVersionExA(OsVersionInfo& info) override;
  // One page is one saver: no other instance can share its screen.
  SaverClaim ClaimFullScreenSaver() override { return SaverClaim::Claimed; }
  bool AnotherInstanceRunning() override { return false; }
  Hwnd FindWindowA(const char*) override { return 0; }
  int32_t ShowCursor(bool show) override;
  void CreateSaverWindow(SaverWindowEvents& events) override { events_ = &events; }
  void ShowSaverWindow() override;
  void SetSaverTitle(const std::string&) override {}
  void SetSaverScalePixels() override {}
  void SetSaverMaximized() override {}
  Hwnd SaverWindowHandle() override { return kSaverWindow; }
  ClientSize SaverClientSize() override { return client_; }
  void AttachSurface(RasterSurface& surface) override;
  void SetAutoRedraw(bool) override {}
  void CloseSaverWindow() override;
  int32_t GetClientRect(Hwnd window, ClientRect& rect) override;
  int32_t GetWindowLongA(Hwnd window, int32_t index) override;
  int32_t SetWindowLongA(Hwnd window, int32_t index, int32_t value) override;
  Hwnd SetParent(Hwnd child, Hwnd parent) override;
  int32_t SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx, int32_t cy,
                       uint32_t flags) override;
  void ShowOptionsDialog(frmOptions& dialog) override;
  std::optional<int32_t> VerifyScreenSavePwd(Hwnd) override { return std::nullopt; }
  bool PwdChangePasswordA(const std::string&, Hwnd) override { return false; }
  RandomSource& Random() override { return random_; }
  bool HasOpenWindows() override { return saver_open_ || options_ != nullptr; }
  void WaitForEvents() override;
  void PumpEvents() override;
  void WaitForInput(double max_seconds) override;
  float Timer() override;
  double Monotonic() override;

 private:
  // Hands control to the browser for at most `milliseconds`, or until the next frame.
  void WaitInBrowser(double milliseconds);
  // Puts the changed rectangle on the canvas.
  void Flush();
  void Dispatch(const WebAction& action);
  void DispatchOptions(const WebAction& action);
  void Follow(DialogOutcome outcome);
  void RefreshOptions();

  std::string command_line_;
  ClientSize client_;
  ClientSize page_;
  DefaultRandom random_;
  SaverWindowEvents* events_ = nullptr;
  bool activation_pending_ = false;
  bool saver_open_ = false;
  int32_t cursor_counter_ = 0;
  int32_t style_ = 0;
  frmOptions* options_ = nullptr;
  std::unique_ptr<frmAbout> about_;
  std::deque<WebAction> queue_;
  const RasterSurface* surface_ = nullptr;
  std::vector<uint32_t> canvas_pixels_;  // what pctMaze draws into, as the canvas lays it out
  // Each rectangle is a canvas update of its own, dear beside its pixels: a few coarser ones.
  static constexpr int kMostCanvasUpdates = 32;
  FramePacer pacer_{FramePacer::kDefaultFrame, kMostCanvasUpdates};
  double last_yield_ = 0.0;
  int64_t pumps_ = 0;
};

}  // namespace quorvel
