#include "platform/web/web_host.h"

#include <algorithm>
#include <chrono>

#include "platform/web/dialog_json.h"
#include "platform/web/rgba.h"
#include "platform/web/web_imports.h"
#include "shell/program_end.h"

namespace quorvel {
namespace {

// The pump runs the saver for this long before it hands the frame back to the browser, which then
// has the rest of a 60 Hz frame to paint and to take input.
constexpr double kFrameBudgetMs = 12.0;
// Idle waits of the entry point's loop: input wakes them at once.
constexpr double kIdleWaitMs = 1000.0;
constexpr int32_t kOptionsDialog = 0;
constexpr int32_t kAboutDialog = 1;
constexpr double kMsPerSecond = 1000.0;
// The canvas's bytes red, green, blue, alpha as one little-endian word, always opaque.
constexpr PixelFormat kCanvasFormat{0, 8, 16, 0xFF000000U};

FramePacer::Clock::time_point MonotonicNow() {
  return FramePacer::Clock::time_point(std::chrono::duration_cast<FramePacer::Clock::duration>(
      std::chrono::duration<double, std::milli>(quorvel_now())));
}

}  // namespace

WebHost::WebHost(std::string command_line, ClientSize client, ClientSize page)
    : command_line_(std::move(command_line)), client_(client), page_(page) {
  last_yield_ = quorvel_now();
}

int32_t WebHost::GetVersionExA(OsVersionInfo& info) {
  // The browser has no screen-saver password: the saver ends on input as on the NT family.
  info.dwPlatformId = kVerPlatformWin32Nt;
  return 1;
}

int32_t WebHost::ShowCursor(bool show) {
  const bool was_visible = cursor_counter_ >= 0;
  cursor_counter_ += show ? 1 : -1;
  const bool visible = cursor_counter_ >= 0;
  if (visible != was_visible) quorvel_cursor(visible ? 1 : 0);
  return cursor_counter_;
}

void WebHost::ShowSaverWindow() {
  saver_open_ = true;
  activation_pending_ = true;
}

void WebHost::AttachSurface(RasterSurface& surface) {
  // Called again after a resize: the surface lets go of the old buffer before it is freed.
  if (surface.HasBuffer()) surface.DetachBuffer();
  canvas_pixels_.assign(
      static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height()), 0);
  surface.AttachBuffer(canvas_pixels_.data(), surface.Width(), kCanvasFormat);
  surface.SetPresenter(&pacer_);
  surface_ = &surface;
  pacer_.Reset();
  pacer_.Changed(PixelRect{0, 0, surface.Width(), surface.Height()});
}

void WebHost::Resize(ClientSize size) {
  if (size == client_) return;
  client_ = size;
  if (saver_open_) Record(WebAction{WebActionKind::Resize, 0, 0, std::string()});
}

void WebHost::CloseSaverWindow() {
  Flush();
  saver_open_ = false;
}

int32_t WebHost::GetClientRect(Hwnd window, ClientRect& rect) {
  if (window != kPageWindow) return 0;
  rect = ClientRect{0, 0, page_.width, page_.height};
  return 1;
}

int32_t WebHost::GetWindowLongA(Hwnd window, int32_t index) {
  return window == kSaverWindow && index == GWL_STYLE ? style_ : 0;
}

int32_t WebHost::SetWindowLongA(Hwnd window, int32_t index, int32_t value) {
  if (window != kSaverWindow || index != GWL_STYLE) return 0;
  const int32_t old = style_;
  style_ = value;
  return old;
}

Hwnd WebHost::SetParent(Hwnd, Hwnd) {
  // The preview's canvas already stands in its element on the page.
  return 0;
}

int32_t WebHost::SetWindowPos(Hwnd window, Hwnd, int32_t, int32_t, int32_t cx, int32_t cy,
                              uint32_t flags) {
  if (window != kSaverWindow) return 0;
  if ((flags & SWP_NOSIZE) == 0) client_ = ClientSize{cx, cy};
  return 1;
}

void WebHost::ShowOptionsDialog(frmOptions& dialog) {
  options_ = &dialog;
  RefreshOptions();
}

float WebHost::Timer() {
  return static_cast<float>(quorvel_time_of_day());
}

double WebHost::Monotonic() {
  return quorvel_now() / kMsPerSecond;
}

void WebHost::Flush() {
  if (surface_ == nullptr || !pacer_.Pending()) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(canvas_pixels_.data());
  for (const PixelRect& r : pacer_.Take(MonotonicNow())) {
    quorvel_present(bytes, surface_->Width(), surface_->Height(), r.x, r.y, r.width, r.height);
  }
}

void WebHost::WaitInBrowser(double milliseconds) {
  Flush();
  if (queue_.empty() && !activation_pending_) quorvel_wait(milliseconds);
  last_yield_ = quorvel_now();
}

void WebHost::WaitForEvents() {
  WaitInBrowser(kIdleWaitMs);
}

void WebHost::WaitForInput(double max_seconds) {
  WaitInBrowser(std::max(0.0, max_seconds) * kMsPerSecond);
}

void WebHost::PumpEvents() {
  ++pumps_;
  if (quorvel_now() - last_yield_ >= kFrameBudgetMs) {
    Flush();
    quorvel_yield();
    last_yield_ = quorvel_now();
  }
  if (activation_pending_ && events_ != nullptr) {
    activation_pending_ = false;
    Deliver(*events_, SaverInput::Activate);
  }
  while (!queue_.empty()) {
    const WebAction action = std::move(queue_.front());
    queue_.pop_front();
    Dispatch(action);
  }
}

void WebHost::Dispatch(const WebAction& action) {
  switch (action.kind) {
    case WebActionKind::Click:
    case WebActionKind::KeyDown:
    case WebActionKind::MouseMove:
    case WebActionKind::Close:
    case WebActionKind::Resize: {
      if (!saver_open_ || events_ == nullptr) return;
      constexpr SaverInput kInputs[] = {SaverInput::Click, SaverInput::KeyDown,
                                        SaverInput::MouseMove, SaverInput::Close,
                                        SaverInput::Resize};
      Deliver(
          *events_,
          kInputs[static_cast<int32_t>(action.kind) - static_cast<int32_t>(WebActionKind::Click)]);
      return;
    }
    case WebActionKind::AboutOk:
      if (about_) Follow(about_->Click(AboutControl::cmdOK));
      return;
    case WebActionKind::AboutClose:
      if (about_) Follow(about_->QueryUnload());
      return;
    default:
      // While the about box is open the options panel takes no input.
      if (options_ != nullptr && !about_) DispatchOptions(action);
      return;
  }
}

void WebHost::DispatchOptions(const WebAction& action) {
  constexpr int32_t kLastControl = static_cast<int32_t>(kOptionsControlCount) - 1;
  if (action.control < 0 || action.control > kLastControl) return;
  const auto control = static_cast<OptionsControl>(action.control);
  const ControlLayout<OptionsControl>& layout = frmOptions::Layout()[action.control];
  const auto value = static_cast<int16_t>(std::clamp<int32_t>(action.value, INT16_MIN, INT16_MAX));
  const auto is = [&](ControlKind kind) { return layout.kind == kind; };
  switch (action.kind) {
    case WebActionKind::Scroll:
      if (is(ControlKind::ScrollBar)) options_->Scroll(control, value);
      break;
    case WebActionKind::Change:
      if (is(ControlKind::ScrollBar)) options_->Change(control, value);
      break;
    case WebActionKind::SetText:
      if (is(ControlKind::TextBox)) options_->SetText(control, action.text);
      break;
    case WebActionKind::Validate:
      if (is(ControlKind::TextBox)) options_->Validate(control);
      break;
    case WebActionKind::SetChecked:
      if (is(ControlKind::CheckBox)) options_->SetChecked(control, action.value != 0);
      break;
    case WebActionKind::Select:
      if (is(ControlKind::OptionButton)) options_->Select(control);
      break;
    case WebActionKind::ButtonClick:
      if (is(ControlKind::Button)) Follow(options_->Click(control));
      break;
    case WebActionKind::OptionsClose:
      Follow(options_->QueryUnload());
      break;
    default:
      break;
  }
  if (options_ != nullptr) RefreshOptions();
}

void WebHost::Follow(DialogOutcome outcome) {
  switch (outcome) {
    case DialogOutcome::Stay:
      return;
    case DialogOutcome::ShowAbout: {
      // A fresh box each time, so its Load runs again.
      // A page has no screen-saver password to offer, so the box does not promise one.
      about_ = std::make_unique<frmAbout>(SaverPasswords::None);
      const std::string json = AboutJson(*about_);
      const RasterSurface& picture = about_->Picture();
      std::vector<uint8_t> rgba(static_cast<std::size_t>(picture.Width()) *
                                static_cast<std::size_t>(picture.Height()) * kRgbaBytes);
      ToRgba(picture, PixelRect{0, 0, picture.Width(), picture.Height()}, rgba.data());
      quorvel_about_show(json.data(), static_cast<int32_t>(json.size()), rgba.data(),
                         picture.Width(), picture.Height());
      return;
    }
    case DialogOutcome::CloseDialog:
      about_.reset();
      quorvel_dialog_hide(kAboutDialog);
      return;
    case DialogOutcome::ShowSaveFailure:
      // The refresh that follows every action of the panel shows SaveFailure() in it.
      return;
    case DialogOutcome::EndProgram:
      options_ = nullptr;
      quorvel_dialog_hide(kOptionsDialog);
      EndProgram();
  }
}

void WebHost::RefreshOptions() {
  const std::string json = OptionsJson(*options_);
  quorvel_options_show(json.data(), static_cast<int32_t>(json.size()));
  // OK or Apply that could not store the settings: the panel says why until a save succeeds.
  const std::string_view title = frmOptions::kSaveFailureTitle;
  const std::string& failure = options_->SaveFailure();
  quorvel_options_message(title.data(), static_cast<int32_t>(title.size()), failure.data(),
                          static_cast<int32_t>(failure.size()));
}

}  // namespace quorvel
