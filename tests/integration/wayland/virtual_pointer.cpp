// A pointer device for a compositor that has none (sway with no input devices): it asks for a
// virtual pointer on the default seat, so the seat gains the pointer capability and
// `swaymsg seat - cursor ...` reaches the clients, then stays connected until the compositor
// ends or the helper is stopped. Prints "ready" once the device exists.
//
// Debian ships no description of the wlroots virtual-pointer protocol, so the two interfaces it
// needs are declared here by hand: the manager's first request creates the device, and the
// device's requests are not used.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kManagerVersion = 1;

const wl_interface kVirtualPointer = {
    "zwlr_virtual_pointer_v1", 1, 0, nullptr, 0, nullptr,
};

const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", nullptr},
};

const wl_interface kManager = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr,
};

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& g = *static_cast<Globals*>(data);
  if (std::strcmp(interface, kManager.name) == 0) {
    g.manager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, kManagerVersion));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && g.seat == nullptr) {
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_pointer: no compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointers\n");
    return 1;
  }
  wl_proxy_marshal_constructor(globals.manager, 0, &kVirtualPointer, globals.seat, nullptr);
  wl_display_roundtrip(display);
  std::printf("ready\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) != -1) {
  }
  return 0;
}
