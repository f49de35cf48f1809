#include "tests/fake/fake_host.h"

#include <algorithm>

namespace quorvel::testing {

// Counts every draw, scripted or not, so tests can check how many were consumed. Once the script
// is empty, values come from the fallback generator.
float ScriptedRandom::Next() {
  ++draws;
  if (script.empty()) return fallback_.Next();
  const float r = script.front();
  script.pop_front();
  return r;
}

float ScriptedRandom::Peek(std::size_t ahead) const {
  if (ahead < script.size()) return script[ahead];
  // Positions past the script continue in the fallback: with 2 scripted values left, looking 3
  // ahead reads the fallback's position 1. Peeking does not count as a draw.
  return fallback_.Peek(ahead - script.size());
}

void FakeHost::At(int pump, Input input) {
  // The missing size marks an input that leaves client_size alone when it is delivered.
  Schedule(Scheduled{pump, input, std::nullopt});
}

void FakeHost::ResizeAt(int pump, ClientSize size) {
  Schedule(Scheduled{pump, Input::Resize, size});
}

void FakeHost::Schedule(const Scheduled& scheduled) {
  // Kept in pump order; inputs due at the same pump keep the order they were scripted in.
  const auto later = std::upper_bound(inputs_.begin(), inputs_.end(), scheduled.pump,
                                      [](int p, const Scheduled& s) { return p < s.pump; });
  inputs_.insert(later, scheduled);
}

void FakeHost::AtTime(double seconds, Input input) {
  // Searching for the first later entry puts inputs with equal times behind those already there,
  // so they arrive in scripted order.
  const auto later = std::upper_bound(timed_inputs_.begin(), timed_inputs_.end(), seconds,
                                      [](double t, const Timed& s) { return t < s.seconds; });
  timed_inputs_.insert(later, Timed{seconds, input});
}

int32_t FakeHost::GetVersionExA(OsVersionInfo& info) {
  calls.push_back("GetVersionExA size=" + std::to_string(info.dwOSVersionInfoSize));
  // The platform is filled in only when the call is set to succeed, so a caller that ignores the
  // result sees its own value.
  if (version_result != 0) info.dwPlatformId = platform_id;
  return version_result;
}

Hwnd FakeHost::FindWindowA(const char* title) {
  calls.push_back(std::string("FindWindowA ") + title);
  const bool found =
      std::find(existing_titles.begin(), existing_titles.end(), title) != existing_titles.end();
  // Callers can only tell zero from non-zero here, as with a real window handle: zero means that
  // no window has the title.
  return found ? 777 : 0;
}

int32_t FakeHost::ShowCursor(bool show) {
  // Like the system's cursor, this is a counter and not a flag: two hides need two shows to undo
  // them.
  cursor_counter += show ? 1 : -1;
  return cursor_counter;
}

void FakeHost::CreateSaverWindow(SaverWindowEvents& events) {
  calls.push_back("CreateSaverWindow");
  // Kept as a plain pointer, so the events object must outlive every later pump.
  events_ = &events;
  saver_created = true;
}

void FakeHost::ShowSaverWindow() {
  calls.push_back("ShowSaverWindow");
  saver_shown = true;
  // Activation is only queued here and reaches the window on a later pump, after the inputs due by
  // then.
  activation_pending_ = true;
}

void FakeHost::SetSaverTitle(const std::string& title) {
  calls.push_back("Title " + title);
  saver_title = title;
}

void FakeHost::AttachSurface(RasterSurface& s) {
  calls.push_back("AttachSurface " + std::to_string(s.Width()) + "x" + std::to_string(s.Height()));
  surface = &s;
}

void FakeHost::SetAutoRedraw(bool on) {
  calls.push_back(on ? "AutoRedraw on" : "AutoRedraw off");
}

void FakeHost::CloseSaverWindow() {
  calls.push_back("CloseSaverWindow");
  saver_closed = true;
}

int32_t FakeHost::GetClientRect(Hwnd window, ClientRect& rect) {
  calls.push_back("GetClientRect " + std::to_string(window));
  // Without a parent rectangle the call reports failure and leaves the caller's rect as it was.
  if (!parent_rect.has_value()) return 0;
  rect = *parent_rect;
  return 1;
}

int32_t FakeHost::GetWindowLongA(Hwnd window, int32_t index) {
  calls.push_back("GetWindowLongA " + std::to_string(window) + " " + std::to_string(index));
  return index == GWL_STYLE ? style_ : 0;
}

int32_t FakeHost::SetWindowLongA(Hwnd window, int32_t index, int32_t value) {
  calls.push_back("SetWindowLongA " + std::to_string(window) + " " + std::to_string(index) + " " +
                  std::to_string(value));
  // Only the style is remembered, so a later GetWindowLongA returns what was set here. Other
  // indexes are just logged.
  if (index == GWL_STYLE) style_ = value;
  return 1;
}

Hwnd FakeHost::SetParent(Hwnd child, Hwnd parent) {
  calls.push_back("SetParent " + std::to_string(child) + " " + std::to_string(parent));
  return 0;
}

int32_t FakeHost::SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx,
                               int32_t cy, uint32_t flags) {
  calls.push_back("SetWindowPos " + std::to_string(window) + " " + std::to_string(insert_after) +
                  " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(cx) +
                  " " + std::to_string(cy) + " " + std::to_string(flags));
  return 1;
}

void FakeHost::ShowOptionsDialog(frmOptions&) {
  calls.push_back("ShowOptionsDialog");
  options_shown = true;
}

std::optional<int32_t> FakeHost::VerifyScreenSavePwd(Hwnd window) {
  calls.push_back("VerifyScreenSavePwd " + std::to_string(window));
  ++verify_calls;
  // Notes the cursor counter at the moment of the password prompt, so a test can tell whether the
  // cursor had been brought back by then.
  cursor_at_verify.push_back(cursor_counter);
  return verify_result;
}

bool FakeHost::PwdChangePasswordA(const std::string& provider, Hwnd parent) {
  calls.push_back("PwdChangePasswordA " + provider + " " + std::to_string(parent));
  // A refused change is still in the call log but never in password_changes.
  if (!password_change_available) return false;
  password_changes.emplace_back(provider, parent);
  return true;
}

void FakeHost::PumpEvents() {
  ++pumps;
  // Ends a loop that would otherwise pump forever: with max_pumps at 100, the 101st pump throws.
  if (pumps > max_pumps) throw ScriptExhausted{};
  clock += clock_per_pump;
  // Runs after the clock has moved and before anything is delivered, so a callback can still
  // schedule input for this same pump.
  if (on_pump) on_pump(*this);
  if (events_ == nullptr) return;
  // Deliver what is due first, then the queued first activation, as a window layer would.
  while (!inputs_.empty() && inputs_.front().pump <= pumps) {
    // Copied and removed before delivery, so a handler that pumps again does not receive the same
    // input twice.
    const Scheduled due = inputs_.front();
    inputs_.pop_front();
    // The new size must be in place before the resize is delivered, because the handler may ask
    // for it.
    if (due.size.has_value()) client_size = *due.size;
    Deliver(*events_, due.input);
  }
  while (!timed_inputs_.empty() && timed_inputs_.front().seconds <= clock) {
    const Input input = timed_inputs_.front().input;
    timed_inputs_.pop_front();
    Deliver(*events_, input);
  }
  if (activation_pending_) {
    // Cleared first, so pumping inside Activate cannot activate the window again.
    activation_pending_ = false;
    events_->Activate();
  }
}

void FakeHost::WaitForInput(double max_seconds) {
  // The request is recorded even when waits are set to take no time.
  waits.push_back(max_seconds);
  if (!waits_pass_time) return;
  // The wait ends early at the next timed input. At clock 10 with a wait of 5, an input at 12 ends
  // it at 12, and one overdue since 8 ends it at 10, never moving the clock backwards.
  double until = clock + max_seconds;
  if (!timed_inputs_.empty())
    until = std::min(until, std::max(clock, timed_inputs_.front().seconds));
  // Takes the elapsed time before clock is overwritten. This second count is not wrapped at
  // midnight.
  steady += until - clock;
  clock = until;
}

float FakeHost::Timer() {
  clock += clock_per_read;
  // Seconds since midnight start again after a day: 86400.5 becomes 0.5.
  if (clock >= 86400.0) clock -= 86400.0;
  return static_cast<float>(clock);
}

}  // namespace quorvel::testing
