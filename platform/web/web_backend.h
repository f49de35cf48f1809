// The browser as a window system for BackendHost. The page is the screen and the saver window is
// its canvas: the page's script records the user's actions on it (web_actions.h) while the program
// is handed back to the browser, and the program reads them as the saver's input in the order they
// came. The program hands control back once per frame budget, and for every wait.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/web/browser.h"
#include "platform/web/web_actions.h"
#include "platform/web/web_canvas.h"
#include "shell/backend.h"

namespace quorvel {

// The page element a preview is embedded in, and the saver window itself.
constexpr Hwnd kPageWindow = 1;
constexpr Hwnd kSaverWindow = 2;

class WebBackend final : public Backend {
 public:
  // client: the saver window's size in canvas pixels; page: the preview's element.
  WebBackend(Browser& browser, ClientSize client, ClientSize page);

  // An action of the saver window's kinds, from the page's script while the program waits.
  void Record(WebActionKind kind);
  // The saver window's element has a new size: a resize for the core, when it differs.
  void Resize(ClientSize size);
  // Event pumps so far: one per animation step while a maze is drawn.
  double Pumps() const { return static_cast<double>(pumps_); }

  void ReadEvents(BackendEvents& events, bool ask_system) override;
  bool HasUnread() override { return !unread_.empty(); }
  void Wait(int timeout_ms) override;

  // The saver covers the page, or fills its preview's element.
  WindowKind Kind() const override { return WindowKind::FullScreen; }
  void MakeWindow(BackendEvents&) override;
  void ShowWindow() override { window_ = WindowState::Shown; }
  // The page has its own title.
  void SetTitle(const std::string&) override {}
  // The canvas always fills the page's saver element.
  void FillScreen() override {}
  Hwnd WindowHandle() const override;
  ClientSize WindowSize() const override { return client_; }
  void DestroyWindow() override { window_ = WindowState::Destroyed; }
  void SetPointerHidden(bool hidden) override;

  std::optional<ClientSize> ClientSizeOf(Hwnd window) override;
  std::optional<Hwnd> Embed(Hwnd parent) override;
  int32_t Place(const WindowPlacement& placement) override;

  int MostRectsPerFrame() const override { return WebCanvas::kMostUpdates; }
  void CreateFramebuffer(RasterSurface& surface) override { canvas_.Attach(surface); }
  void Present(const DirtyRects& rects, bool) override { canvas_.Present(rects, browser_); }

  // One page is one saver: no other instance can share its screen.
  SaverClaim ClaimFullScreenSaver() override { return SaverClaim::Claimed; }
  bool AnotherInstanceRunning() override { return false; }
  Hwnd FindWindowTitled(const char*) override { return 0; }

  float Timer() override;
  double Monotonic() override;

 private:
  enum class WindowState { None, Created, Shown, Destroyed };

  Browser& browser_;
  ClientSize client_;
  ClientSize page_;
  WindowState window_ = WindowState::None;
  // Recorded by the page, not yet read by the program.
  std::deque<SaverInput> unread_;
  WebCanvas canvas_;
  bool pointer_hidden_ = false;
  double last_yield_ms_ = 0.0;
  int64_t pumps_ = 0;
};

}  // namespace quorvel
