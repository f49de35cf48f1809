#include "platform/wayland/wayland_backend.h"

#include <algorithm>
#include <cassert>

namespace quorvel {
namespace {

// The windowed mode's title, whatever the core names the saver window.
constexpr const char* kWindowedTitle = "Quorvel";
// A window whose size nobody chose.
constexpr int kDefaultWindowWidth = 800;
constexpr int kDefaultWindowHeight = 600;
// How long drawing waits for the compositor to let go of the image to be drawn into next.
constexpr std::chrono::milliseconds kLongestReleaseWait{100};
// How long after the keyboard focus left a surface of the saver another of its surfaces may take
// it (the compositor tells the two processes apart, in no order), before the saver ends.
constexpr std::chrono::milliseconds kKeyboardGrace{500};
constexpr uint32_t kDamageBufferSince = 4;

}  // namespace

WaylandBackend::WaylandBackend(wl_display* display, const WaylandLaunch& launch)
    : launch_(launch), connection_(display), presentation_(display) {
  if (launch_.window_width <= 0) launch_.window_width = kDefaultWindowWidth;
  if (launch_.window_height <= 0) launch_.window_height = kDefaultWindowHeight;
  // The windowed mode is no screen saver: it neither counts as one nor is stopped by one. A part
  // counts as its leader.
  if (!launch_.windowed && !launch_.is_part) lock_.emplace();
  if (launch_.claim == nullptr)
    own_claim_.emplace(
        WaylandSaverDisplay(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")));
  shown_key_ = std::string(OutputKeyOfPart(launch_.output));
  if (launch_.watch_signals) launch_.watch_signals(connection_.Signals());
  connection_.Start(*this);
  const Globals& globals = connection_.Bound();
  presentation_.SetDamageBuffer(globals.compositor_version >= kDamageBufferSince);
  outputs_.Watch(globals.output_manager);
  // The outputs' own events, then those of their xdg-output objects.
  connection_.Roundtrip();
  connection_.Roundtrip();
  LayOut();
  outputs_.TakeChanged();
  ReportOthers();
  cursor_.emplace(globals.compositor, globals.shm, layout_.scale);
}

void WaylandBackend::OutputAnnounced(uint32_t name, uint32_t version, wl_output* output) {
  outputs_.Add(name, version, output);
}

void WaylandBackend::SeatAnnounced(wl_seat* seat) {
  seat_ = std::make_unique<Seat>(
      connection_.Display(), seat, launch_.windowed, arrived_,
      [this](wl_surface* s) { return OriginOf(s); }, [this] { ApplyCursor(); },
      [this](bool here) { KeyboardFocus(here); });
}

SaverClaim WaylandBackend::ClaimFullScreenSaver() {
  // The windowed mode is no screen saver; a part's leader holds the claim for it.
  if (launch_.windowed || launch_.is_part) return SaverClaim::Claimed;
  return launch_.claim != nullptr ? launch_.claim->Claim() : own_claim_->Claim();
}

bool WaylandBackend::AnotherInstanceRunning() {
  return lock_.has_value() && lock_->AnotherMayRun();
}

Hwnd WaylandBackend::FindWindowTitled(const char* title) {
  return TitleLock::HeldElsewhere(title) ? kSaverHandle : 0;
}

// --- the window

void WaylandBackend::MakeWindow(BackendEvents& events) {
  assert(life_ == Life::kNone && "the saver window is created once");
  events_ = &events;
  life_ = Life::kCreated;
  if (launch_.windowed) {
    // The raster keeps the outputs' scale, so the window is sharp on a HiDPI output too.
    size_ = {launch_.window_width * layout_.scale, launch_.window_height * layout_.scale};
  }
}

void WaylandBackend::ShowWindow() {
  // Made from the next pump, after Main has returned and the title is known.
  if (life_ == Life::kCreated) life_ = Life::kShowing;
}

void WaylandBackend::SetTitle(const std::string& title) {
  // The windowed mode is no screen saver: a running saver must not find it by its title.
  if (!launch_.windowed && !launch_.is_part) title_lock_.Hold(title);
  title_ = launch_.windowed ? kWindowedTitle : title;
  for (auto& v : views_) v->SetTitle(title_);
}

void WaylandBackend::DestroyWindow() {
  if (WindowLives()) life_ = Life::kDestroyed;
  views_.clear();
  connection_.Flush();
}

void WaylandBackend::SetPointerHidden(bool hidden) {
  pointer_hidden_ = hidden;
  ApplyCursor();
}

void WaylandBackend::ApplyCursor() {
  wl_pointer* pointer = seat_ != nullptr ? seat_->PointerOver() : nullptr;
  if (pointer == nullptr || !cursor_.has_value()) return;
  cursor_->Show(pointer, seat_->EnterSerial(), pointer_hidden_, layout_.scale);
  connection_.Flush();
}

std::optional<std::pair<double, double>> WaylandBackend::OriginOf(wl_surface* surface) const {
  for (const auto& v : views_) {
    if (v->Surface() != surface) continue;
    const PixelRect& part = layout_.parts[v->part];
    return std::pair<double, double>{
        layout_.origin_x + static_cast<double>(part.x) / layout_.scale,
        layout_.origin_y + static_cast<double>(part.y) / layout_.scale};
  }
  return std::nullopt;
}

// --- the views

void WaylandBackend::MakeViews() {
  life_ = Life::kShown;
  bool any = false;
  if (!launch_.windowed) {
    // An output whose description is not complete yet has no part; it gets a view when it is.
    for (std::size_t i = 0; i < layout_.parts.size(); ++i) {
      if (layout_.parts[i].Empty()) continue;
      MakeView(shown_[i], i);
      any = true;
    }
  }
  if (!any) MakeOnlySurface();
  connection_.Flush();
}

void WaylandBackend::MakeOnlySurface() {
  layout_.parts.assign(1, PixelRect{0, 0, size_.width, size_.height});
  MakeView(nullptr, 0);
}

View& WaylandBackend::MakeView(Output* output, std::size_t part) {
  const Globals& globals = connection_.Bound();
  ViewSetup setup;
  setup.compositor = globals.compositor;
  setup.wm_base = globals.wm_base;
  setup.output = output;
  setup.fullscreen = !launch_.windowed;
  setup.part = part;
  setup.scale = layout_.scale;
  setup.title = &title_;
  ViewEvents& events = *this;
  views_.push_back(std::make_unique<View>(setup, events));
  return *views_.back();
}

void WaylandBackend::Configured(View& view) {
  // Only a single surface follows the compositor's size; the outputs' parts keep the layout.
  const bool follows = views_.size() == 1 && layout_.parts.size() == 1;
  if (follows && view.AskedWidth() > 0 && view.AskedHeight() > 0) {
    const ClientSize asked{view.AskedWidth() * layout_.scale, view.AskedHeight() * layout_.scale};
    // A configure of the same size (a move, a change of focus) is no resize.
    if (asked.width != size_.width || asked.height != size_.height) {
      size_ = asked;
      layout_.parts[0] = PixelRect{0, 0, size_.width, size_.height};
      arrived_.push_back(SaverInput::Resize);
    }
  }
  // A configure asks for a commit; the whole part is shown again.
  Presentation::DamageWhole(view, layout_.parts);
}

void WaylandBackend::Entered(View& view) {
  // A compositor need not draw a surface that arrives on an output anew: the whole part is
  // committed again, or what was never damaged there would stay unseen.
  Presentation::DamageWhole(view, layout_.parts);
}

// --- the outputs

std::vector<Output*> WaylandBackend::Shown() {
  std::vector<Output*> shown;
  for (const auto& o : outputs_.All()) {
    if (!o->removed) shown.push_back(o.get());
  }
  if (launch_.windowed) return shown;
  const auto named = std::find_if(shown.begin(), shown.end(), [&](const Output* o) {
    return !shown_key_.empty() && o->Key() == shown_key_;
  });
  if (named != shown.end()) return {*named};
  // A part keeps to its output: its leader ends it when that output is gone. The leader, or
  // the only process, shows the first output instead (the leader then ends the part of it).
  if (launch_.is_part) return {};
  const auto first =
      std::find_if(shown.begin(), shown.end(), [](const Output* o) { return !o->Key().empty(); });
  if (first == shown.end()) return {};
  shown_key_ = (*first)->Key();
  return {*first};
}

void WaylandBackend::LayOut() {
  shown_ = Shown();
  places_.clear();
  for (const Output* o : shown_) places_.push_back(o->Place());
  layout_ = LayOutOutputs(places_);
  size_ = {layout_.width, layout_.height};
}

void WaylandBackend::ReportOthers() {
  if (!launch_.others_changed) return;
  std::vector<std::string> others;
  for (const auto& o : outputs_.All()) {
    if (o->removed || o->Key() == shown_key_) continue;
    std::string part = o->Part();
    if (!part.empty()) others.push_back(std::move(part));
  }
  if (others_ == others) return;
  others_ = others;
  launch_.others_changed(others);
}

void WaylandBackend::FollowOutputs() {
  outputs_.TakeChanged();
  std::vector<std::unique_ptr<Output>> removed = outputs_.TakeRemoved();
  const bool view_removed =
      std::erase_if(views_, [&](const std::unique_ptr<View>& v) {
        return std::any_of(removed.begin(), removed.end(),
                           [&](const auto& o) { return o.get() == v->FilledOutput(); });
      }) > 0;
  removed.clear();
  // A window keeps the size the compositor gives it, wherever the outputs lie.
  if (launch_.windowed) return;
  const std::vector<Output*> shown = Shown();
  ReportOthers();
  std::vector<OutputPlace> places;
  for (const Output* o : shown) places.push_back(o->Place());
  // A repeated description, or a change of another output only, keeps the running maze.
  if (!view_removed && shown == shown_ && places == places_) return;
  const ClientSize old_size = size_;
  const std::vector<PixelRect> old_parts = layout_.parts;
  LayOut();
  const bool any_part = std::any_of(layout_.parts.begin(), layout_.parts.end(),
                                    [](const PixelRect& p) { return !p.Empty(); });
  const bool only_surface = views_.size() == 1 && views_[0]->FilledOutput() == nullptr;
  if (!any_part && only_surface) {
    // Still no output to fill: the only surface keeps following the compositor's size.
    size_ = old_size;
    layout_.parts = old_parts;
    return;
  }
  // Views not made yet are made for the new layout; a closed saver shows nothing again.
  if (life_ != Life::kShown) return;
  std::erase_if(views_, [&](const std::unique_ptr<View>& v) {
    if (v->FilledOutput() == nullptr) return any_part;
    const auto it = std::find(shown_.begin(), shown_.end(), v->FilledOutput());
    if (it == shown_.end()) return true;
    const std::size_t part = static_cast<std::size_t>(it - shown_.begin());
    if (layout_.parts[part].Empty()) return true;
    v->part = part;
    return false;
  });
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (layout_.parts[i].Empty()) continue;
    const bool has_view = std::any_of(views_.begin(), views_.end(), [&](const auto& v) {
      return v->FilledOutput() == shown_[i];
    });
    if (!has_view) MakeView(shown_[i], i);
  }
  if (views_.empty()) MakeOnlySurface();
  // Takes effect with the first commit of the new buffer.
  for (auto& v : views_) wl_surface_set_buffer_scale(v->Surface(), layout_.scale);
  presentation_.MarkStale();
  arrived_.push_back(SaverInput::Resize);
  connection_.Flush();
}

// --- events

void WaylandBackend::Read(int timeout_ms) {
  connection_.Read(timeout_ms);
  for (int n = connection_.DrainSignals(); n > 0; --n) arrived_.push_back(SaverInput::Close);
  if (outputs_.Changed() && !connection_.Unusable()) FollowOutputs();
}

void WaylandBackend::KeyboardFocus(bool here) {
  if (launch_.windowed || launch_.keyboard == nullptr) return;
  if (here) {
    launch_.keyboard->Enter();
    keyboard_left_.reset();
  } else {
    launch_.keyboard->Leave();
    keyboard_left_ = std::chrono::steady_clock::now();
  }
}

void WaylandBackend::FollowKeyboard() {
  if (!keyboard_left_.has_value()) return;
  if (std::chrono::steady_clock::now() - *keyboard_left_ < kKeyboardGrace) return;
  keyboard_left_.reset();
  if (!launch_.keyboard->Held() && WindowLives()) arrived_.push_back(SaverInput::KeyDown);
}

void WaylandBackend::ReadEvents(BackendEvents& events, bool ask_system) {
  if (ask_system) Read(0);
  FollowKeyboard();
  if (connection_.Unusable() && WindowLives()) {
    // A compositor that went away takes the saver's windows with it.
    life_ = Life::kVanished;
    arrived_.push_back(SaverInput::Close);
  }
  if (life_ == Life::kShowing) MakeViews();
  // Between the looks at the compositor (the engine pumps once per step) nothing new has come:
  // a frame callback, a configure or a timeout waits for the next look, a millisecond at most.
  if (ask_system) {
    Settle(events, false);
  } else {
    Forward(events);
  }
}

bool WaylandBackend::HasUnread() {
  return !arrived_.empty() || life_ == Life::kShowing || (connection_.Unusable() && WindowLives());
}

void WaylandBackend::Wait(int timeout_ms) {
  Read(WaitLimitMs(timeout_ms));
  // The program waits anyway: what the frame callback let go may wait for the other image.
  if (events_ != nullptr) Settle(*events_, true);
}

bool WaylandBackend::NobodySees() const {
  if (life_ != Life::kShown || !presentation_.Active()) return false;
  const auto now = FramePacer::Clock::now();
  bool any = false;
  for (const auto& v : views_) {
    if (!v->Configured()) continue;
    if (!Presentation::Unseen(*v, now)) return false;
    any = true;
  }
  return any;
}

int WaylandBackend::WaitLimitMs(int wanted_ms) const {
  // Nobody sees the views: the wait lasts until the compositor asks for a frame again.
  if (NobodySees()) return wanted_ms;
  // Changes that wait for a frame callback go at the latest when it is no longer waited for.
  const bool awaits_frame = std::any_of(
      views_.begin(), views_.end(), [](const auto& v) { return Presentation::AwaitsFrame(*v); });
  // A focus that left is looked after once its grace has passed.
  if (keyboard_left_.has_value()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        *keyboard_left_ + kKeyboardGrace - std::chrono::steady_clock::now());
    wanted_ms = std::clamp(static_cast<int>(left.count()), 0, wanted_ms);
  }
  if (!awaits_frame) return wanted_ms;
  return std::min(wanted_ms, static_cast<int>(Presentation::kLongestFrameWait.count()));
}

void WaylandBackend::Forward(BackendEvents& events) {
  while (!arrived_.empty()) {
    const SaverInput input = arrived_.front();
    arrived_.pop_front();
    // The fourth move ends the saver wherever the moves were seen: this part hands on every
    // move of the whole saver since it last did.
    const int times =
        input == SaverInput::MouseMove && launch_.record_move ? launch_.record_move() : 1;
    for (int i = 0; i < times; ++i) events.Input(input);
  }
}

void WaylandBackend::Settle(BackendEvents& events, bool may_block) {
  Forward(events);
  if (presenting_) {
    AnswerConfigures();
    return;
  }
  const auto now = FramePacer::Clock::now();
  if (life_ == Life::kShown && std::any_of(views_.begin(), views_.end(), [&](const auto& v) {
        return Presentation::Due(*v, now);
      })) {
    // What waited for the compositor's frame goes now, with everything drawn since.
    deferred_ = !may_block;
    events.ShowPending();
    deferred_ = false;
  }
  AnswerConfigures();
}

void WaylandBackend::AnswerConfigures() {
  // A frame that waits for the other image: a commit of what the surface shows already answers
  // the configure, and a compositor may hold the buffers it shows until then.
  if (!presentation_.Active()) return;
  for (auto& v : views_) {
    if (!v->unanswered) continue;
    v->unanswered = false;
    wl_surface_commit(v->Surface());
  }
  connection_.Flush();
}

// --- the frame

void WaylandBackend::CreateFramebuffer(RasterSurface& surface) {
  presentation_.Attach(surface, connection_.Unusable() ? nullptr : connection_.Bound().shm,
                       layout_.parts);
  presenting_ = true;
  for (auto& v : views_) Presentation::DamageWhole(*v, layout_.parts);
  if (life_ == Life::kShown) presentation_.Commit(views_, FramePacer::Clock::now(), true);
  AwaitDrawable();
  presenting_ = false;
}

void WaylandBackend::Present(const DirtyRects& rects, bool before_wait) {
  presenting_ = true;
  for (const PixelRect& r : rects) presentation_.Changed(r, views_, layout_.parts);
  if (life_ == Life::kShown) {
    presentation_.Commit(views_, FramePacer::Clock::now(), before_wait && !deferred_);
  }
  AwaitDrawable();
  presenting_ = false;
}

void WaylandBackend::AwaitDrawable() {
  // The compositor lets go of the image it showed before once it has taken the new one: usually
  // within a round trip. Input keeps coming meanwhile; one that ends the saver ends the wait.
  const auto until = FramePacer::Clock::now() + kLongestReleaseWait;
  while (presentation_.AwaitsRelease()) {
    if (life_ != Life::kShown || connection_.Unusable()) return;
    if (events_ != nullptr && events_->EndingInputQueued()) return;
    const auto now = FramePacer::Clock::now();
    if (now >= until) {
      // Some compositors keep a buffer for reasons of their own (a surface in a pending change):
      // the saver lets go of that image and goes on in a new one.
      presentation_.ReplaceOther();
      break;
    }
    Read(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
    if (events_ != nullptr) Settle(*events_, false);
  }
  presentation_.FinishSwitch();
}

}  // namespace quorvel
