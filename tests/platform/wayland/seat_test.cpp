#include "platform/wayland/seat.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <wayland-server.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

constexpr uint32_t kPointerAndKeyboard = WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD;
constexpr uint32_t kAll = kPointerAndKeyboard | WL_SEAT_CAPABILITY_TOUCH;
constexpr uint32_t kShiftKey = 42;  // evdev's left Shift

// What the fake compositor knows of its one client's seat.
struct SeatState {
  uint32_t capabilities = 0;
  wl_resource* seat = nullptr;
  wl_resource* pointer = nullptr;
  wl_resource* keyboard = nullptr;
  wl_resource* touch = nullptr;
};

void DestroyResource(wl_client*, wl_resource* resource) {
  wl_resource_destroy(resource);
}

// Request tables that handle only what the saver's seat sends; the rest stay empty.
template <typename Table, typename Set>
constexpr Table Requests(Set set) {
  Table table{};
  set(table);
  return table;
}

constexpr auto kSurface =
    Requests<struct wl_surface_interface>([](auto& t) { t.destroy = DestroyResource; });

void CreateSurface(wl_client* client, wl_resource* compositor, uint32_t id) {
  wl_resource* surface =
      wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(compositor), id);
  wl_resource_set_implementation(surface, &kSurface, nullptr, nullptr);
}

constexpr auto kCompositor =
    Requests<struct wl_compositor_interface>([](auto& t) { t.create_surface = CreateSurface; });

void BindCompositor(wl_client* client, void*, uint32_t version, uint32_t id) {
  wl_resource* resource = wl_resource_create(client, &wl_compositor_interface, version, id);
  wl_resource_set_implementation(resource, &kCompositor, nullptr, nullptr);
}

// A device's resource in its slot of the seat's state, emptied again when the client destroys it.
void MakeDevice(wl_client* client, wl_resource* seat, const wl_interface* type,
                const void* implementation, uint32_t id, wl_resource* SeatState::*slot) {
  auto& state = *static_cast<SeatState*>(wl_resource_get_user_data(seat));
  wl_resource* device = wl_resource_create(client, type, wl_resource_get_version(seat), id);
  wl_resource** where = &(state.*slot);
  wl_resource_set_implementation(device, implementation, where, [](wl_resource* r) {
    *static_cast<wl_resource**>(wl_resource_get_user_data(r)) = nullptr;
  });
  *where = device;
}

constexpr auto kPointer =
    Requests<struct wl_pointer_interface>([](auto& t) { t.release = DestroyResource; });
constexpr auto kKeyboard =
    Requests<struct wl_keyboard_interface>([](auto& t) { t.release = DestroyResource; });
constexpr auto kTouch =
    Requests<struct wl_touch_interface>([](auto& t) { t.release = DestroyResource; });

constexpr struct wl_seat_interface kSeat = {
    .get_pointer =
        [](wl_client* client, wl_resource* seat, uint32_t id) {
          MakeDevice(client, seat, &wl_pointer_interface, &kPointer, id, &SeatState::pointer);
        },
    .get_keyboard =
        [](wl_client* client, wl_resource* seat, uint32_t id) {
          MakeDevice(client, seat, &wl_keyboard_interface, &kKeyboard, id, &SeatState::keyboard);
        },
    .get_touch =
        [](wl_client* client, wl_resource* seat, uint32_t id) {
          MakeDevice(client, seat, &wl_touch_interface, &kTouch, id, &SeatState::touch);
        },
    .release = DestroyResource,
};

void BindSeat(wl_client* client, void* data, uint32_t version, uint32_t id) {
  auto& state = *static_cast<SeatState*>(data);
  state.seat = wl_resource_create(client, &wl_seat_interface, version, id);
  wl_resource_set_implementation(state.seat, &kSeat, data, nullptr);
  wl_seat_send_capabilities(state.seat, state.capabilities);
}

// A compositor of the test's own, in the same process and on the same thread: a wl_compositor
// that hands out surfaces, and a wl_seat whose devices the test drives by sending their events.
class FakeCompositor {
 public:
  explicit FakeCompositor(uint32_t capabilities) {
    seat.capabilities = capabilities;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    server_ = wl_display_create();
    wl_global_create(server_, &wl_compositor_interface, 4, nullptr, BindCompositor);
    wl_global_create(server_, &wl_seat_interface, 5, &seat, BindSeat);
    client_ = wl_client_create(server_, fds[0]);
    display_ = wl_display_connect_to_fd(fds[1]);
  }
  ~FakeCompositor() {
    if (display_ != nullptr) wl_display_disconnect(display_);
    // The server's display does not end its clients itself.
    if (client_ != nullptr) wl_client_destroy(client_);
    if (server_ != nullptr) wl_display_destroy(server_);
  }
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  wl_display* Display() const { return display_; }

  // The server reads what the client sent and sends what it has to say.
  void ServerTurn() {
    wl_event_loop_dispatch(wl_display_get_event_loop(server_), 0);
    wl_display_flush_clients(server_);
  }

  // The client reads and handles what has come, as the saver's pump does; it sends nothing.
  void ClientTurn() {
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, 0) > 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
  }

  // Both sides until nothing is left in flight.
  void Exchange() {
    for (int i = 0; i < 4; ++i) {
      wl_display_flush(display_);
      ServerTurn();
      ClientTurn();
    }
  }

  // The server's side of a client object.
  wl_resource* Resource(void* proxy) const {
    return wl_client_get_object(client_, wl_proxy_get_id(static_cast<wl_proxy*>(proxy)));
  }

  void SetCapabilities(uint32_t capabilities) {
    seat.capabilities = capabilities;
    wl_seat_send_capabilities(seat.seat, capabilities);
    wl_display_flush_clients(server_);
  }

  SeatState seat;

 private:
  wl_display* server_ = nullptr;
  wl_client* client_ = nullptr;
  wl_display* display_ = nullptr;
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
    compositor_ = std::make_unique<FakeCompositor>(capabilities);
    ASSERT_NE(compositor_->Display(), nullptr);
    globals_.seat_bound = [this, windowed](wl_seat* seat) {
      seat_ = std::make_unique<Seat>(
          compositor_->Display(), seat, windowed, inputs_,
          [this](wl_surface* s) -> std::optional<std::pair<double, double>> {
            if (s == saver_surface_) return std::pair<double, double>{100, 50};
            return std::nullopt;
          },
          [] {});
    };
    wl_registry* registry = wl_display_get_registry(compositor_->Display());
    wl_registry_add_listener(registry, &kRegistryListener, &globals_);
    compositor_->Exchange();
    wl_registry_destroy(registry);
    ASSERT_NE(globals_.compositor, nullptr);
    ASSERT_NE(seat_, nullptr);
    saver_surface_ = wl_compositor_create_surface(globals_.compositor);
    other_surface_ = wl_compositor_create_surface(globals_.compositor);
    compositor_->Exchange();
  }

  // Ends the client and the compositor, so that a case can start afresh.
  void Stop() {
    seat_.reset();
    if (saver_surface_ != nullptr) wl_surface_destroy(saver_surface_);
    if (other_surface_ != nullptr) wl_surface_destroy(other_surface_);
    if (globals_.compositor != nullptr) wl_compositor_destroy(globals_.compositor);
    saver_surface_ = other_surface_ = nullptr;
    globals_ = {};
    compositor_.reset();
    inputs_.clear();
  }

  void TearDown() override { Stop(); }

  wl_resource* Surface(bool saver) const {
    return compositor_->Resource(saver ? saver_surface_ : other_surface_);
  }

  std::vector<SaverInput> Taken() {
    std::vector<SaverInput> taken(inputs_.begin(), inputs_.end());
    inputs_.clear();
    return taken;
  }

  std::unique_ptr<FakeCompositor> compositor_;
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
    ASSERT_NE(compositor_->seat.touch, nullptr) << "the touch screen is not bound";
    wl_touch_send_down(compositor_->seat.touch, 1, 0, Surface(c.on_saver), 0, wl_fixed_from_int(5),
                       wl_fixed_from_int(5));
    wl_touch_send_frame(compositor_->seat.touch);
    wl_touch_send_motion(compositor_->seat.touch, 0, 0, wl_fixed_from_int(9), wl_fixed_from_int(9));
    wl_touch_send_up(compositor_->seat.touch, 2, 0, 0);
    wl_touch_send_frame(compositor_->seat.touch);
    compositor_->Exchange();
    EXPECT_EQ(Taken(), c.expected) << "a tap, its motion and its end are one click at most";
    Stop();
  }
}

TEST_F(SeatTest, AWheelTurnIsAClickOnTheSaverOnly) {
  for (const DeviceCase& c : kDeviceCases) {
    SCOPED_TRACE(c.what);
    Start(kAll, c.windowed);
    ASSERT_NE(compositor_->seat.pointer, nullptr);
    wl_pointer_send_enter(compositor_->seat.pointer, 1, Surface(c.on_saver), wl_fixed_from_int(5),
                          wl_fixed_from_int(5));
    wl_pointer_send_frame(compositor_->seat.pointer);
    compositor_->Exchange();
    EXPECT_EQ(Taken(), Inputs{}) << "an enter alone is no input";
    for (uint32_t axis : {WL_POINTER_AXIS_VERTICAL_SCROLL, WL_POINTER_AXIS_HORIZONTAL_SCROLL}) {
      wl_pointer_send_axis(compositor_->seat.pointer, 0, axis, wl_fixed_from_int(-10));
      wl_pointer_send_frame(compositor_->seat.pointer);
      compositor_->Exchange();
      EXPECT_EQ(Taken(), c.expected) << "axis " << axis;
    }
    Stop();
  }
}

TEST_F(SeatTest, AKeyboardThatAppearsLaterIsBoundAsSoonAsTheSeatSaysSo) {
  Start(WL_SEAT_CAPABILITY_POINTER);
  EXPECT_EQ(compositor_->seat.keyboard, nullptr);
  compositor_->SetCapabilities(kAll);
  // The saver reads the news in its pump and sends nothing else: the binds must be on their way.
  compositor_->ClientTurn();
  compositor_->ServerTurn();
  EXPECT_NE(compositor_->seat.keyboard, nullptr) << "the keyboard's bind waits in the client";
  EXPECT_NE(compositor_->seat.touch, nullptr) << "the touch screen's bind waits in the client";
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
    compositor_->SetCapabilities(c.later);
    compositor_->Exchange();
    ASSERT_NE(compositor_->seat.keyboard, nullptr);
    wl_array keys;
    wl_array_init(&keys);
    *static_cast<uint32_t*>(wl_array_add(&keys, sizeof(uint32_t))) = kShiftKey;
    wl_keyboard_send_enter(compositor_->seat.keyboard, 1, Surface(true), &keys);
    wl_array_release(&keys);
    compositor_->Exchange();
    EXPECT_EQ(Taken(), c.on_enter);
    // Only the first enter: the focus leaving and coming back with the key still down is no key.
    wl_keyboard_send_leave(compositor_->seat.keyboard, 2, Surface(true));
    wl_array_init(&keys);
    *static_cast<uint32_t*>(wl_array_add(&keys, sizeof(uint32_t))) = kShiftKey;
    wl_keyboard_send_enter(compositor_->seat.keyboard, 3, Surface(true), &keys);
    wl_array_release(&keys);
    compositor_->Exchange();
    EXPECT_EQ(Taken(), Inputs{});
    wl_keyboard_send_key(compositor_->seat.keyboard, 4, 0, kShiftKey,
                         WL_KEYBOARD_KEY_STATE_PRESSED);
    compositor_->Exchange();
    EXPECT_EQ(Taken(), Inputs{SaverInput::KeyDown});
    Stop();
  }
}

}  // namespace
}  // namespace quorvel
