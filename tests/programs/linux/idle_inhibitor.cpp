// quorvel-test-idle-inhibitor: a Wayland client as a video player is one while it plays: a window
// on screen with an idle inhibitor (zwp_idle_inhibit_manager_v1) on its surface, which a
// compositor honours while the surface is visible. Prints "ready" once the window is shown and
// the inhibitor made, then stays until it is killed or the compositor goes.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kBytesPerPixel = 4;
// One XRGB8888 pixel: the top byte is ignored, and red, green and blue are 0x80 each.
constexpr uint32_t kGrey = 0xff808080;
// The version asked for in wl_registry_bind; the compositor must offer at least this one, or the
// bind is a protocol error.
constexpr uint32_t kCompositorVersion = 4;

// Global fills the pointers, and one still null after the first round trip means the compositor
// did not announce that interface. Configure sets the flag that main waits for.
struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* shell = nullptr;
  zwp_idle_inhibit_manager_v1* inhibit = nullptr;
  bool configured = false;
};

// A compositor may take a client that leaves pings unanswered for a hung one, so this must keep
// running for as long as the window is up.
void Ping(void*, xdg_wm_base* shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
constexpr xdg_wm_base_listener kShellListener = {&Ping};

// The acknowledgement has to go out before the commit that brings the first buffer.
void Configure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Client*>(data)->configured = true;
}
constexpr xdg_surface_listener kSurfaceListener = {&Configure};

// The suggested size is ignored: the window stays 200 x 150.
void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {}
// The two null entries belong to events of later protocol versions, which a shell bound at version
// 1 does not receive.
constexpr xdg_toplevel_listener kToplevelListener = {&ToplevelConfigure, &ToplevelClose, nullptr,
                                                     nullptr};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& c = *static_cast<Client*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    c.compositor = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, kCompositorVersion));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    c.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    c.shell =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
    c.inhibit = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener = {&Global, &GlobalRemove};

// Returns null when the memory cannot be made or mapped. A row takes 200 * 4 = 800 bytes, the
// whole picture 800 * 150 = 120000.
wl_buffer* GreyBuffer(wl_shm* shm) {
  const int stride = kWidth * kBytesPerPixel;
  const int size = stride * kHeight;
  const int fd = memfd_create("idle-inhibitor", MFD_CLOEXEC);
  // A new memfd is empty, and writing to pages past its end would raise SIGBUS, so it gets its
  // size before the mapping.
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  auto* p = static_cast<uint32_t*>(pixels);
  for (int i = 0; i < kWidth * kHeight; ++i) p[i] = kGrey;
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive on the server, so the pool and this descriptor can go
  // now.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  Client c;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &c);
  // The registry announces its globals before the reply to this round trip, so Global has seen
  // them when it returns.
  wl_display_roundtrip(display);
  if (c.compositor == nullptr || c.shm == nullptr || c.shell == nullptr || c.inhibit == nullptr) {
    std::fputs("the compositor lacks a global this client needs\n", stderr);
    return 1;
  }
  xdg_wm_base_add_listener(c.shell, &kShellListener, &c);
  wl_surface* surface = wl_compositor_create_surface(c.compositor);
  xdg_surface* shell_surface = xdg_wm_base_get_xdg_surface(c.shell, surface);
  xdg_surface_add_listener(shell_surface, &kSurfaceListener, &c);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(shell_surface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, &c);
  xdg_toplevel_set_title(toplevel, "IdleInhibitor");
  // This commit has no buffer on purpose: it asks for the first configure, and attaching a buffer
  // before that is a protocol error.
  wl_surface_commit(surface);
  while (!c.configured) {
    if (wl_display_dispatch(display) < 0) return 1;
  }
  wl_buffer* buffer = GreyBuffer(c.shm);
  if (buffer == nullptr) return 1;
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, kWidth, kHeight);
  zwp_idle_inhibit_manager_v1_create_inhibitor(c.inhibit, surface);
  wl_surface_commit(surface);
  // Once this returns, the compositor has handled the inhibitor and the commit, so "ready" is not
  // printed early.
  wl_display_roundtrip(display);
  std::puts("ready");
  std::fflush(stdout);
  // Dispatching blocks between events and keeps Ping answering; it turns negative when the
  // connection is lost.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
