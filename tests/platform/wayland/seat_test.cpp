// The seat's devices as the saver sees them, on the test compositor's seat: taps, wheel turns,
// devices that appear while the saver runs and the keys held when a late keyboard first enters.
#include "platform/wayland/seat.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <wayland-server.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/platform/wayland/test_compositor.h"

namespace quorvel {
namespace {

constexpr uint32_t kPointerAndKeyboard = WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD;
constexpr uint32_t kAll = kPointerAndKeyboard | WL_SEAT_CAPABILITY_TOUCH;
constexpr uint32_t kShiftKey = 42;  // evdev's left Shift
constexpr int kReadTimeoutMs = 1000;
constexpr std::chrono::milliseconds kBindTimeout{1000};

using testing::CompositorSpec;
using testing::SeatDevices;
using testing::TestCompositor;
using Server = TestCompositor::Server;

// The test's client of the test compositor, read as the saver's pump reads it.
class Client {
 public:
  explicit Client(TestCompositor& compositor)
      : display_(wl_display_connect_to_fd(compositor.TakeClientFd())) {}
  ~Client() {
    if (display_ != nullptr) wl_display_disconnect(display_);
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  wl_display* Display() const { return display_; }

  // Reads and handles what comes within `timeout_ms`; it sends nothing.
  void Read(int timeout_ms) {
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) > 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
  }

  // Both sides until nothing is left in flight: a device bound on news of the seat is made by
  // the compositor in the second round.
  void Exchange() {
    wl_display_roundtrip(display_);
    wl_display_roundtrip(display_);
  }

 private:
  wl_display* display_;
};

// The globals the client binds. The seat is handed on as soon as it is bound, as the saver's host
// does, so that its first capabilities find the listener in place.
struct ClientGlobals {
  wl_compositor* compositor = nullptr;
  std::function<void(wl_seat*)> seat_bound;
};

constexpr wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
          auto& globals = *static_cast<ClientGlobals*>(data);
          if (std::string_view(interface) == wl_compositor_interface.name) {
            globals.compositor = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, 4));
          } else if (std::string_view(interface) == wl_seat_interface.name) {
            globals.seat_bound(
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5)));
          }
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

// The saver's side: a Seat on the fake compositor's seat, a saver surface at (100, 50) and one
// surface that is not the saver's.
class SeatTest : public ::testing::Test {
 protected:
  void Start(uint32_t capabilities, bool windowed = false) {
    compositor_ = std::make_unique<TestCompositor>(
        CompositorSpec{{}, testing::ReleasePolicy::kAtOnce, capabilities});
    client_ = std::make_unique<Client>(*compositor_);
    ASSERT_NE(client_->Display(), nullptr);
    globals_.seat_bound = [this, windowed](wl_seat* seat) {
      seat_ = std::make_unique<Seat>(
          client_->Display(), seat, windowed, inputs_,
          [this](wl_surface* s) -> std::optional<std::pair<double, double>> {
            if (s == saver_surface_) return std::pair<double, double>{100, 50};
            return std::nullopt;
          },
          [] {});
    };
    wl_registry* registry = wl_display_get_registry(client_->Display());
    wl_registry_add_listener(registry, &kRegistryListener, &globals_);
    client_->Exchange();
    wl_registry_destroy(registry);
    ASSERT_NE(globals_.compositor, nullptr);
    ASSERT_NE(seat_, nullptr);
    saver_surface_ = wl_compositor_create_surface(globals_.compositor);
    other_surface_ = wl_compositor_create_surface(globals_.compositor);
    client_->Exchange();
  }

  // Ends the client and the compositor, so that a case can start afresh.
  void Stop() {
    seat_.reset();
    if (saver_surface_ != nullptr) wl_surface_destroy(saver_surface_);
    if (other_surface_ != nullptr) wl_surface_destroy(other_surface_);
    if (globals_.compositor != nullptr) wl_compositor_destroy(globals_.compositor);
    saver_surface_ = other_surface_ = nullptr;
    globals_ = {};
    client_.reset();
    compositor_.reset();
    inputs_.clear();
  }

  void TearDown() override { Stop(); }

  // Sends the devices' events that `events` makes, and lets the client read them.
  void Send(const std::function<void(const SeatDevices&, Server&)>& events) {
    compositor_->Send([&](Server& server) { events(server.Devices(), server); });
    client_->Exchange();
  }

  SeatDevices Devices() {
    SeatDevices devices;
    compositor_->Send([&](Server& server) { devices = server.Devices(); });
    return devices;
  }

  // The server's side of the saver's surface or of the other one.
  wl_resource* Surface(Server& server, bool saver) const {
    return server.Object(
        wl_proxy_get_id(reinterpret_cast<wl_proxy*>(saver ? saver_surface_ : other_surface_)));
  }

  std::vector<SaverInput> Taken() {
    std::vector<SaverInput> taken(inputs_.begin(), inputs_.end());
    inputs_.clear();
    return taken;
  }

  std::unique_ptr<TestCompositor> compositor_;
  std::unique_ptr<Client> client_;
  ClientGlobals globals_;
  wl_surface* saver_surface_ = nullptr;
  wl_surface* other_surface_ = nullptr;
  std::deque<SaverInput> inputs_;
  std::unique_ptr<Seat> seat_;
};

using Inputs = std::vector<SaverInput>;

struct DeviceCase {
  const char* what;
  bool windowed;
  bool on_saver;
  Inputs expected;
};

const DeviceCase kDeviceCases[] = {
    {"on the saver", false, true, {SaverInput::Click}},
    {"on a surface that is not the saver's", false, false, {}},
    {"in the windowed mode", true, true, {}},
};

TEST_F(SeatTest, ATapIsAClickOnTheSaverOnly) {
  for (const DeviceCase& c : kDeviceCases) {
    SCOPED_TRACE(c.what);
    Start(kAll, c.windowed);
    ASSERT_NE(Devices().touch, nullptr) << "the touch screen is not bound";
    Send([&](const SeatDevices& d, Server& server) {
      wl_touch_send_down(d.touch, 1, 0, Surface(server, c.on_saver), 0, wl_fixed_from_int(5),
                         wl_fixed_from_int(5));
      wl_touch_send_frame(d.touch);
      wl_touch_send_motion(d.touch, 0, 0, wl_fixed_from_int(9), wl_fixed_from_int(9));
      wl_touch_send_up(d.touch, 2, 0, 0);
      wl_touch_send_frame(d.touch);
    });
    EXPECT_EQ(Taken(), c.expected) << "a tap, its motion and its end are one click at most";
    Stop();
  }
}

TEST_F(SeatTest, AWheelTurnIsAClickOnTheSaverOnly) {
  for (const DeviceCase& c : kDeviceCases) {
    SCOPED_TRACE(c.what);
    Start(kAll, c.windowed);
    ASSERT_NE(Devices().pointer, nullptr);
    Send([&](const SeatDevices& d, Server& server) {
      wl_pointer_send_enter(d.pointer, 1, Surface(server, c.on_saver), wl_fixed_from_int(5),
                            wl_fixed_from_int(5));
      wl_pointer_send_frame(d.pointer);
    });
    EXPECT_EQ(Taken(), Inputs{}) << "an enter alone is no input";
    for (uint32_t axis : {WL_POINTER_AXIS_VERTICAL_SCROLL, WL_POINTER_AXIS_HORIZONTAL_SCROLL}) {
      Send([&](const SeatDevices& d, Server&) {
        wl_pointer_send_axis(d.pointer, 0, axis, wl_fixed_from_int(-10));
        wl_pointer_send_frame(d.pointer);
      });
      EXPECT_EQ(Taken(), c.expected) << "axis " << axis;
    }
    Stop();
  }
}

TEST_F(SeatTest, AKeyboardThatAppearsLaterIsBoundAsSoonAsTheSeatSaysSo) {
  Start(WL_SEAT_CAPABILITY_POINTER);
  EXPECT_EQ(Devices().keyboard, nullptr);
  compositor_->Send([](Server& server) { server.SetCapabilities(kAll); });
  // The saver reads the news in its pump and sends nothing else: the binds must be on their way.
  client_->Read(kReadTimeoutMs);
  EXPECT_TRUE(compositor_->WaitForDevices(
      [](const SeatDevices& d) { return d.keyboard != nullptr && d.touch != nullptr; },
      kBindTimeout))
      << "the binds of the keyboard and the touch screen wait in the client";
}

TEST_F(SeatTest, AKeyHeldWhenALateKeyboardFirstEntersIsItsFirstKey) {
  struct Case {
    const char* what;
    uint32_t first, later;  // capabilities at the start and after it
    Inputs on_enter;
  };
  const Case cases[] = {
      {"a keyboard that appeared while the saver ran",
       WL_SEAT_CAPABILITY_POINTER,
       kPointerAndKeyboard,
       {SaverInput::KeyDown}},
      {"the keyboard the saver had from the start", kPointerAndKeyboard, kPointerAndKeyboard, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.first);
    Send([&](const SeatDevices&, Server& server) { server.SetCapabilities(c.later); });
    ASSERT_NE(Devices().keyboard, nullptr);
    // The keyboard's focus comes to the saver with Shift held.
    const auto enter = [&](uint32_t serial) {
      Send([&](const SeatDevices& d, Server& server) {
        wl_array keys;
        wl_array_init(&keys);
        *static_cast<uint32_t*>(wl_array_add(&keys, sizeof(uint32_t))) = kShiftKey;
        wl_keyboard_send_enter(d.keyboard, serial, Surface(server, true), &keys);
        wl_array_release(&keys);
      });
    };
    enter(1);
    EXPECT_EQ(Taken(), c.on_enter);
    // Only the first enter: the focus leaving and coming back with the key still down is no key.
    Send([&](const SeatDevices& d, Server& server) {
      wl_keyboard_send_leave(d.keyboard, 2, Surface(server, true));
    });
    enter(3);
    EXPECT_EQ(Taken(), Inputs{});
    Send([](const SeatDevices& d, Server&) {
      wl_keyboard_send_key(d.keyboard, 4, 0, kShiftKey, WL_KEYBOARD_KEY_STATE_PRESSED);
    });
    EXPECT_EQ(Taken(), Inputs{SaverInput::KeyDown});
    Stop();
  }
}

}  // namespace
}  // namespace quorvel
