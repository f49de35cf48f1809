#include "platform/web/web_backend.h"

namespace quorvel {
namespace {

// The program runs for this long before it hands the frame back to the browser, which then has
// the rest of a 60 Hz frame to paint and to take input.
constexpr double kFrameBudgetMs = 12.0;
constexpr double kMsPerSecond = 1000.0;

std::optional<SaverInput> SaverInputOf(WebActionKind kind) {
  switch (kind) {
    case WebActionKind::Click:
      return SaverInput::Click;
    case WebActionKind::KeyDown:
      return SaverInput::KeyDown;
    case WebActionKind::MouseMove:
      return SaverInput::MouseMove;
    case WebActionKind::Close:
      return SaverInput::Close;
    case WebActionKind::Resize:
      return SaverInput::Resize;
    default:
      return std::nullopt;
  }
}

}  // namespace

WebBackend::WebBackend(Browser& browser, ClientSize client, ClientSize page)
    : browser_(browser), client_(client), page_(page), last_yield_ms_(browser.NowMs()) {}

void WebBackend::Record(WebActionKind kind) {
  const std::optional<SaverInput> input = SaverInputOf(kind);
  if (input.has_value()) unread_.push_back(*input);
}

void WebBackend::Resize(ClientSize size) {
  if (size == client_) return;
  client_ = size;
  // Before the window is shown the core reads the new size when it lays out its first maze.
  if (window_ == WindowState::Shown) unread_.push_back(SaverInput::Resize);
}

void WebBackend::ReadEvents(BackendEvents& events, bool ask_system) {
  ++pumps_;
  if (ask_system && browser_.NowMs() - last_yield_ms_ >= kFrameBudgetMs) {
    // The browser paints the canvas while it has control: it must hold everything drawn so far.
    events.ShowPending();
    browser_.Yield();
    last_yield_ms_ = browser_.NowMs();
  }
  // A program without a saver window (the options panel) has nobody to take the saver's input.
  const bool has_window = window_ != WindowState::None;
  while (!unread_.empty()) {
    const SaverInput input = unread_.front();
    unread_.pop_front();
    if (has_window) events.Input(input);
  }
}

void WebBackend::Wait(int timeout_ms) {
  browser_.Wait(static_cast<double>(timeout_ms));
  last_yield_ms_ = browser_.NowMs();
}

void WebBackend::MakeWindow(BackendEvents&) {
  window_ = WindowState::Created;
}

Hwnd WebBackend::WindowHandle() const {
  return window_ == WindowState::None ? 0 : kSaverWindow;
}

void WebBackend::SetPointerHidden(bool hidden) {
  if (hidden == pointer_hidden_) return;
  pointer_hidden_ = hidden;
  browser_.SetPointerVisible(!hidden);
}

std::optional<ClientSize> WebBackend::ClientSizeOf(Hwnd window) {
  if (window == kPageWindow) return page_;
  if (window == kSaverWindow && window_ != WindowState::None) return client_;
  return std::nullopt;
}

std::optional<Hwnd> WebBackend::Embed(Hwnd parent) {
  // The preview's canvas already stands in its element on the page; no other element exists.
  if (parent == kPageWindow) return Hwnd{0};
  return std::nullopt;
}

int32_t WebBackend::Place(const WindowPlacement& placement) {
  if (placement.size.has_value()) client_ = *placement.size;
  return 1;
}

float WebBackend::Timer() {
  return static_cast<float>(browser_.TimeOfDay());
}

double WebBackend::Monotonic() {
  return browser_.NowMs() / kMsPerSecond;
}

}  // namespace quorvel
