/*
 * Binds the compositor's globals through the registry and then pumps events for the rest of the
 * run. Start installs the registry listener, whose callbacks run inside whichever call dispatches
 * events, first the roundtrip in Start and later Read. They fill the bound globals or pass outputs
 * and the seat to the listener, which must therefore outlive the event handling. The state leaves
 * open when a needed global is absent or the connection breaks, and from then on Read returns
 * false at once.
 */
#include "platform/wayland/connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "xdg-output-client.h"
#include "xdg-shell-client.h"

namespace quorvel {
namespace {

constexpr uint32_t kCompositorVersion = 4;  // damage_buffer
constexpr uint32_t kShmVersion = 1;
constexpr uint32_t kWmBaseVersion = 1;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 4;  // scale and done; name
constexpr uint32_t kOutputManagerVersion = 2;

constexpr wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
          static_cast<Connection*>(data)->Global(name, interface, version);
        },
    .global_remove = [](void* data, wl_registry*,
                        uint32_t name) { static_cast<Connection*>(data)->GlobalRemove(name); },
};

// A compositor may treat a client that leaves its pings unanswered as hung, so the reply goes out
// from the callback itself.
constexpr xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

}  // namespace

Connection::Connection(wl_display* display) : display_(display) {}

// The proxies go before the disconnect, because destroying one still uses the display. Outputs and
// the seat are not destroyed here: they were handed to the listener.
Connection::~Connection() {
  if (globals_.output_manager != nullptr) zxdg_output_manager_v1_destroy(globals_.output_manager);
  if (globals_.wm_base != nullptr) xdg_wm_base_destroy(globals_.wm_base);
  if (globals_.shm != nullptr) wl_shm_destroy(globals_.shm);
  if (globals_.compositor != nullptr) wl_compositor_destroy(globals_.compositor);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void Connection::Start(GlobalListener& listener) {
  listener_ = &listener;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // One roundtrip is enough for the globals, as the registry announces those that exist before the
  // sync is answered. Events of the objects bound during it, such as an output's properties, may
  // need another.
  Roundtrip();
  if (globals_.compositor == nullptr || globals_.shm == nullptr || globals_.wm_base == nullptr) {
    state_ = State::kIncomplete;
  }
}

void Connection::Global(uint32_t name, const char* interface, uint32_t version) {
  // Binding above the announced version is a protocol error, hence the smaller of the two: with 4
  // wanted, an announced 6 binds 4 and an announced 3 binds 3.
  const auto bind = [&](const wl_interface* type, uint32_t wanted) {
    return wl_registry_bind(registry_, name, type, std::min(version, wanted));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    globals_.compositor_version = std::min(version, kCompositorVersion);
    globals_.compositor =
        static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    globals_.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, kShmVersion));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    globals_.wm_base = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, kWmBaseVersion));
    xdg_wm_base_add_listener(globals_.wm_base, &kWmBaseListener, this);
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    globals_.output_manager = static_cast<zxdg_output_manager_v1*>(
        bind(&zxdg_output_manager_v1_interface, kOutputManagerVersion));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    listener_->OutputAnnounced(name, std::min(version, kOutputVersion),
                               static_cast<wl_output*>(bind(&wl_output_interface, kOutputVersion)));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !has_seat_) {
    // Only the first seat announced is bound; further ones are ignored.
    has_seat_ = true;
    listener_->SeatAnnounced(static_cast<wl_seat*>(bind(&wl_seat_interface, kSeatVersion)));
  }
}

bool Connection::Read(int timeout_ms) {
  if (state_ != State::kOpen) return false;
  // Reading can be prepared only while the queue is empty, so events already queued are dispatched
  // first; otherwise the poll could sleep on events that have already arrived.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) break;
  }
  // Everything committed is on its way before any wait.
  Flush();
  pollfd fds[] = {{wl_display_get_fd(display_), POLLIN, 0}, {signals_.Descriptor(), POLLIN, 0}};
  const int ready = poll(fds, signals_.Descriptor() >= 0 ? 2 : 1, timeout_ms);
  if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
    wl_display_read_events(display_);
  } else {
    // A prepared read must be either carried out or cancelled. This is the way out on a timeout,
    // an interrupted poll or a close signal alone; Read still returns true then, and the caller
    // learns of the signal from DrainSignals.
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0 || wl_display_get_error(display_) != 0) {
    state_ = State::kLost;
    const int error = wl_display_get_error(display_);
    // EPIPE stands in when dispatching failed but the display recorded no error.
    lost_reason_ = std::strerror(error != 0 ? error : EPIPE);
    return false;
  }
  return true;
}

}  // namespace quorvel
