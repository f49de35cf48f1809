/*
 * Runs a small Wayland server on its own thread inside the test process and records what a single
 * client, joined to it by a socket pair, does. Requests arrive through the dispatchers, which keep
 * each surface's state until a commit copies the buffer's pixels into a list of frames and settles
 * when the buffer goes back to the client. A buffer not yet given back is compared with its copy,
 * so that a write made too early is counted. After the constructor, the protocol state belongs to
 * the server's thread: the test's calls reach it as closures that Run queues and waits for. The
 * destructor stops that thread before it takes the display down.
 */
#include "tests/platform/wayland/test_compositor.h"

#include <sys/socket.h>
#include <unistd.h>
#include <wayland-server.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

// The xdg-shell interfaces, from the code wayland-scanner made for the saver; a server uses the
// same descriptions.
extern "C" {
extern const wl_interface xdg_wm_base_interface;
extern const wl_interface xdg_surface_interface;
extern const wl_interface xdg_toplevel_interface;
}

namespace quorvel::testing {
namespace {

// Request opcodes, in the order the protocol descriptions list the requests.
enum CompositorRequest : uint32_t { kCreateSurface = 0, kCreateRegion = 1 };
// Numbers missing here, such as 4 and 5, are requests that DispatchSurface accepts and ignores.
enum SurfaceRequest : uint32_t {
  kSurfaceDestroy = 0,
  kAttach = 1,
  kDamage = 2,
  kFrame = 3,
  kCommit = 6,
  kDamageBuffer = 9,
};
enum WmBaseRequest : uint32_t { kWmBaseDestroy = 0, kGetXdgSurface = 2 };
enum XdgSurfaceRequest : uint32_t { kXdgSurfaceDestroy = 0, kGetToplevel = 1 };
// Shared by regions, outputs and toplevels, whose descriptions all list their destructor first.
constexpr uint32_t kDestroy = 0;
// Event opcodes.
constexpr uint32_t kXdgSurfaceConfigure = 0;
// The same number as the xdg_surface event above; an opcode counts within its own interface, so
// the resource it is posted on tells them apart.
constexpr uint32_t kToplevelConfigure = 0;
constexpr uint32_t kToplevelClose = 1;

// Copies the picture row by row, so that padding at the end of a row is left out: with width 3 and
// stride 16, 12 bytes of each row are copied and 4 skipped. It counts on four bytes a pixel. A
// buffer that is not shared memory gives an empty vector and leaves width and height as they were.
std::vector<uint32_t> ReadPixels(wl_resource* buffer, int& width, int& height) {
  wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
  if (shm == nullptr) return {};
  // The client owns this memory and could shrink its pool; between begin and end, libwayland
  // catches the fault such a read would raise.
  wl_shm_buffer_begin_access(shm);
  const auto* data = static_cast<const uint8_t*>(wl_shm_buffer_get_data(shm));
  const int stride = wl_shm_buffer_get_stride(shm);
  width = wl_shm_buffer_get_width(shm);
  height = wl_shm_buffer_get_height(shm);
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                data + static_cast<std::ptrdiff_t>(y) * stride,
                static_cast<std::size_t>(width) * sizeof(uint32_t));
  }
  wl_shm_buffer_end_access(shm);
  return pixels;
}

// A dispatcher gets an object argument as a wl_object pointer; on the server's side it is the
// start of the object's wl_resource, hence the cast. A null argument stays null.
wl_resource* Object(const wl_argument& argument) {
  return reinterpret_cast<wl_resource*>(argument.o);
}

}  // namespace

// Surfaces, held buffers and late releases live in lists because libwayland and the timers keep
// their addresses; a container that moves its elements would leave those pointers dangling.
struct TestCompositor::Server::State {
  struct Surface {
    State* state = nullptr;
    int index = 0;
    wl_resource* resource = nullptr;
    // The buffer of the latest attach, null if the client attached none; it counts from the next
    // commit on.
    wl_resource* pending = nullptr;
    // Tells a commit that attached a null buffer, which takes the picture away, from one with no
    // attach at all, which keeps it.
    bool attached = false;
    bool damaged = false;
    wl_resource* xdg = nullptr;
    wl_resource* toplevel = nullptr;
    // Set once the first configure has gone out, so that later commits do not send another.
    bool configured = false;
    wl_resource* shown = nullptr;
    std::vector<wl_resource*> frames;
  };
  // A buffer the client has not got back, with the pixels it had when last committed.
  struct Held {
    wl_listener destroyed{};  // first: the listener's address is the entry's
    State* state = nullptr;
    wl_resource* buffer = nullptr;
    std::vector<uint32_t> pixels;
  };

  ReleasePolicy policy = ReleasePolicy::kAtOnce;
  std::vector<OutputSpec> outputs;
  wl_display* display = nullptr;
  wl_client* client = nullptr;
  int client_fd = -1;
  uint32_t capabilities = 0;
  SeatDevices devices;
  // One entry for each set_cursor request, in order: true if it named a surface, false if it hid
  // the cursor.
  std::vector<bool> cursors_set;
  bool hold_frames = false;
  // Entries stay after their surface is destroyed, so an index keeps its meaning for the whole
  // run.
  std::list<Surface> surfaces;
  std::list<Held> held;
  std::vector<CommittedFrame> commits;
  int writes_while_held = 0;
  uint32_t serial = 0;
  bool stop = false;

  // Guards the queue below and the flag Run waits on; the protocol state needs no lock, being used
  // on the loop's thread once that runs.
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::function<void()>> work;
  std::thread thread;

  Held* FindHeld(wl_resource* buffer) {
    const auto it =
        std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.buffer == buffer; });
    return it != held.end() ? &*it : nullptr;
  }

  bool Changed(const Held& h) {
    int width = 0;
    int height = 0;
    return ReadPixels(h.buffer, width, height) != h.pixels;
  }

  // Does nothing for a buffer that is not held, which lets a late timer call it for one destroyed
  // meanwhile.
  void Release(wl_resource* buffer) {
    Held* h = FindHeld(buffer);
    if (h == nullptr) return;
    // Compared before the release is sent, for from then on the client may write to the buffer.
    if (Changed(*h)) ++writes_while_held;
    wl_buffer_send_release(buffer);
    // The link lies inside the entry, so it must leave the buffer's listener list before the entry
    // is erased.
    wl_list_remove(&h->destroyed.link);
    held.remove_if([&](const Held& e) { return &e == h; });
  }

  void Hold(wl_resource* buffer, const std::vector<uint32_t>& pixels) {
    if (Held* h = FindHeld(buffer)) {
      // Committed again while held: it must still hold what it held.
      if (Changed(*h)) ++writes_while_held;
      // From here on the buffer is measured against the newest commit; the listener from the first
      // one is still in place.
      h->pixels = pixels;
      return;
    }
    Held& h = held.emplace_back();
    h.state = this;
    h.buffer = buffer;
    h.pixels = pixels;
    // Destroy listeners run before the resource's own destructor, so the buffer's pixels can still
    // be read here.
    h.destroyed.notify = [](wl_listener* listener, void*) {
      auto* entry = reinterpret_cast<Held*>(listener);
      // Destroyed while held is allowed; written while held is not.
      if (entry->state->Changed(*entry)) ++entry->state->writes_while_held;
      wl_list_remove(&entry->destroyed.link);
      entry->state->held.remove_if([&](const Held& e) { return &e == entry; });
    };
    wl_resource_add_destroy_listener(buffer, &h.destroyed);
  }

  struct LateRelease {
    State* state = nullptr;
    wl_resource* buffer = nullptr;
    wl_event_source* timer = nullptr;
  };
  std::list<LateRelease> late;

  // Gives back the buffer a commit has pushed off the surface, as the policy says. Under kAtOnce
  // nothing is left to do, Commit having released it already. Under kWhenReplacedAndDrawn a new
  // buffer committed without damage leaves the old one held.
  void Replaced(wl_resource* buffer, bool drawn) {
    if (policy == ReleasePolicy::kWhenReplaced) Release(buffer);
    if (policy == ReleasePolicy::kWhenReplacedAndDrawn && drawn) Release(buffer);
    if (policy != ReleasePolicy::kLateAfterReplaced) return;
    LateRelease& l = late.emplace_back();
    l.state = this;
    l.buffer = buffer;
    l.timer = wl_event_loop_add_timer(
        wl_display_get_event_loop(display),
        [](void* data) {
          auto* entry = static_cast<LateRelease*>(data);
          State* state = entry->state;
          // A buffer destroyed meanwhile is no longer held, and not found.
          state->Release(entry->buffer);
          // The timer's handle is read from the entry, so the source goes first and the entry
          // after it.
          wl_event_source_remove(entry->timer);
          state->late.remove_if([&](const LateRelease& e) { return &e == entry; });
          return 0;
        },
        &l);
    // A new timer source is idle until it is given a delay.
    wl_event_source_timer_update(l.timer, kLateReleaseMs);
  }

  // Applies what the requests since the last commit have gathered. The new buffer is held or
  // released first, then the one it replaces is dealt with, and the frame callbacks are answered
  // last unless a test holds them back.
  void Commit(Surface& s) {
    if (s.xdg != nullptr && s.toplevel != nullptr && !s.configured) {
      s.configured = true;
      // A size of 0 by 0 leaves the choice of size to the client.
      Configure(s, 0, 0);
    }
    if (s.attached) {
      s.attached = false;
      wl_resource* previous = s.shown;
      s.shown = s.pending;
      if (s.pending != nullptr) {
        CommittedFrame frame;
        frame.surface = s.index;
        frame.buffer = wl_resource_get_id(s.pending);
        frame.pixels = ReadPixels(s.pending, frame.width, frame.height);
        // The pixels are already copied into the frame, so nothing here needs the buffer any
        // longer.
        if (policy == ReleasePolicy::kAtOnce) {
          wl_buffer_send_release(s.pending);
        } else {
          Hold(s.pending, frame.pixels);
        }
        commits.push_back(std::move(frame));
      }
      // The same buffer committed again has replaced nothing and must not be released as if it
      // had.
      if (previous != nullptr && previous != s.shown) Replaced(previous, s.damaged);
    }
    // Cleared after Replaced has used it, so that damage counts for one commit.
    s.damaged = false;
    if (!hold_frames) DoneFrames(s);
  }

  void DoneFrames(Surface& s) {
    for (wl_resource* frame : s.frames) {
      wl_callback_send_done(frame, 0);
      // A callback fires once; the server destroys it after its done event, and the list is
      // emptied so that no pointer to it remains.
      wl_resource_destroy(frame);
    }
    s.frames.clear();
  }

  Surface* SurfaceAt(int index) {
    for (Surface& s : surfaces) {
      if (s.index == index) return &s;
    }
    return nullptr;
  }

  // The toplevel's event carries the size, and the xdg_surface's event then closes the sequence
  // with a fresh serial, so the order matters. The array of states is empty: no maximized,
  // fullscreen or activated. A surface that lacks either role object is passed over.
  void Configure(Surface& s, int width, int height) {
    if (s.xdg == nullptr || s.toplevel == nullptr) return;
    wl_array states;
    wl_array_init(&states);
    wl_resource_post_event(s.toplevel, kToplevelConfigure, width, height, &states);
    wl_array_release(&states);
    wl_resource_post_event(s.xdg, kXdgSurfaceConfigure, ++serial);
  }

  // Each round handles the client's requests, runs the queued work, wakes those who wait in Run
  // and sends the events out. The wait of 1 ms bounds how long queued work lies idle when the
  // client is silent, since adding work does not wake the event loop.
  void Loop() {
    wl_event_loop* loop = wl_display_get_event_loop(display);
    while (!stop) {
      wl_event_loop_dispatch(loop, 1);
      std::unique_lock lock(mutex);
      while (!work.empty()) {
        auto next = std::move(work.front());
        work.pop_front();
        // The closure that Run queues takes this mutex itself to set its flag, so holding it here
        // would deadlock.
        lock.unlock();
        next();
        lock.lock();
      }
      lock.unlock();
      cv.notify_all();
      wl_display_flush_clients(display);
    }
  }
};

namespace {

using State = TestCompositor::Server::State;

// Dispatchers get their State through the implementation pointer, which libwayland passes as
// const; the object behind it is not const.
State& StateOf(const void* implementation) {
  return *static_cast<State*>(const_cast<void*>(implementation));
}

// A wl_surface, its xdg_surface and its toplevel all carry the same Surface record as user data,
// so a request on one finds the state of the others.
State::Surface& SurfaceOf(wl_resource* resource) {
  return *static_cast<State::Surface*>(wl_resource_get_user_data(resource));
}

int DispatchDestroyOnly(const void*, void* target, uint32_t opcode, const wl_message*,
                        wl_argument*) {
  if (opcode == kDestroy) wl_resource_destroy(static_cast<wl_resource*>(target));
  return 0;
}

int DispatchToplevel(const void*, void* target, uint32_t opcode, const wl_message*, wl_argument*) {
  auto* resource = static_cast<wl_resource*>(target);
  if (opcode == kDestroy) {
    // Emptied first, so that Configure and Close find no toplevel to send to.
    SurfaceOf(resource).toplevel = nullptr;
    wl_resource_destroy(resource);
  }
  return 0;
}

// Other requests, such as the acknowledgement of a configure, are accepted without effect.
int DispatchXdgSurface(const void* implementation, void* target, uint32_t opcode, const wl_message*,
                       wl_argument* args) {
  auto* resource = static_cast<wl_resource*>(target);
  State::Surface& s = SurfaceOf(resource);
  if (opcode == kXdgSurfaceDestroy) {
    s.xdg = nullptr;
    wl_resource_destroy(resource);
  } else if (opcode == kGetToplevel) {
    s.toplevel = wl_resource_create(wl_resource_get_client(resource), &xdg_toplevel_interface,
                                    wl_resource_get_version(resource), args[0].n);
    wl_resource_set_dispatcher(s.toplevel, DispatchToplevel, implementation, &s, nullptr);
  }
  return 0;
}

int DispatchWmBase(const void* implementation, void* target, uint32_t opcode, const wl_message*,
                   wl_argument* args) {
  auto* resource = static_cast<wl_resource*>(target);
  if (opcode == kWmBaseDestroy) {
    wl_resource_destroy(resource);
  } else if (opcode == kGetXdgSurface) {
    // The second argument is the client's wl_surface; the first is the id the client chose for the
    // new object.
    State::Surface& s = SurfaceOf(Object(args[1]));
    s.xdg = wl_resource_create(wl_resource_get_client(resource), &xdg_surface_interface,
                               wl_resource_get_version(resource), args[0].n);
    wl_resource_set_dispatcher(s.xdg, DispatchXdgSurface, implementation, &s, nullptr);
  }
  return 0;
}

int DispatchSurface(const void*, void* target, uint32_t opcode, const wl_message*,
                    wl_argument* args) {
  auto* resource = static_cast<wl_resource*>(target);
  State::Surface& s = SurfaceOf(resource);
  switch (opcode) {
    case kSurfaceDestroy:
      wl_resource_destroy(resource);
      break;
    case kAttach:
      // Noted for now; the picture changes when the commit comes.
      s.pending = Object(args[0]);
      s.attached = true;
      break;
    case kDamage:
    case kDamageBuffer:
      // Both kinds of damage set one flag and their rectangles are dropped, since the policies ask
      // just whether something was drawn.
      s.damaged = true;
      break;
    case kFrame: {
      wl_resource* frame = wl_resource_create(wl_resource_get_client(resource),
                                              &wl_callback_interface, 1, args[0].n);
      // A wl_callback has no requests, so it needs no handler.
      wl_resource_set_implementation(frame, nullptr, nullptr, nullptr);
      s.frames.push_back(frame);
      break;
    }
    case kCommit:
      s.state->Commit(s);
      break;
    default:
      break;
  }
  return 0;
}

int DispatchCompositor(const void* implementation, void* target, uint32_t opcode, const wl_message*,
                       wl_argument* args) {
  auto* resource = static_cast<wl_resource*>(target);
  State& state = StateOf(implementation);
  wl_client* client = wl_resource_get_client(resource);
  if (opcode == kCreateSurface) {
    State::Surface& s = state.surfaces.emplace_back();
    s.state = &state;
    // Counted from 0 in order of creation: the third surface gets 2, even if the first is gone by
    // then.
    s.index = static_cast<int>(state.surfaces.size()) - 1;
    s.resource = wl_resource_create(client, &wl_surface_interface,
                                    wl_resource_get_version(resource), args[0].n);
    // The record outlives its resource: with the pointers emptied, a lookup by index still finds
    // the record but gives a null resource.
    wl_resource_set_dispatcher(s.resource, DispatchSurface, implementation, &s, [](wl_resource* r) {
      State::Surface& gone = SurfaceOf(r);
      gone.resource = nullptr;
      gone.shown = nullptr;
      gone.pending = nullptr;
      // The client's other objects go their own way.
      gone.frames.clear();
    });
  } else if (opcode == kCreateRegion) {
    wl_resource* region = wl_resource_create(client, &wl_region_interface,
                                             wl_resource_get_version(resource), args[0].n);
    wl_resource_set_dispatcher(region, DispatchDestroyOnly, implementation, nullptr, nullptr);
  }
  return 0;
}

void DestroyResource(wl_client*, wl_resource* resource) {
  wl_resource_destroy(resource);
}

// A device's resource in its slot of the seat's devices, emptied again when the client destroys
// it.
void MakeDevice(wl_client* client, wl_resource* seat, const wl_interface* type,
                const void* implementation, uint32_t id, wl_resource* SeatDevices::*slot) {
  // The seat and its devices have handler tables as their implementation, so the State travels as
  // user data instead.
  State& state = *static_cast<State*>(wl_resource_get_user_data(seat));
  wl_resource* device = wl_resource_create(client, type, wl_resource_get_version(seat), id);
  wl_resource_set_implementation(device, implementation, &state, [](wl_resource* r) {
    SeatDevices& devices = static_cast<State*>(wl_resource_get_user_data(r))->devices;
    // The destructor is told just the resource, so it looks through the slots; one that a newer
    // device has taken meanwhile does not match and is kept.
    for (wl_resource** d : {&devices.pointer, &devices.keyboard, &devices.touch}) {
      if (*d == r) *d = nullptr;
    }
  });
  state.devices.*slot = device;
}

// The word struct is needed: the protocol headers use this name both for the type of the handler
// table and for the interface's description.
constexpr struct wl_pointer_interface kPointer = {
    .set_cursor =
        [](wl_client*, wl_resource* pointer, uint32_t, wl_resource* surface, int32_t, int32_t) {
          static_cast<State*>(wl_resource_get_user_data(pointer))
              ->cursors_set.push_back(surface != nullptr);
        },
    .release = DestroyResource,
};
constexpr struct wl_keyboard_interface kKeyboard = {.release = DestroyResource};
constexpr struct wl_touch_interface kTouch = {.release = DestroyResource};

constexpr struct wl_seat_interface kSeat = {
    .get_pointer =
        [](wl_client* client, wl_resource* seat, uint32_t id) {
          MakeDevice(client, seat, &wl_pointer_interface, &kPointer, id, &SeatDevices::pointer);
        },
    .get_keyboard =
        [](wl_client* client, wl_resource* seat, uint32_t id) {
          MakeDevice(client, seat, &wl_keyboard_interface, &kKeyboard, id, &SeatDevices::keyboard);
        },
    .get_touch =
        [](wl_client* client, wl_resource* seat, uint32_t id) {
          MakeDevice(client, seat, &wl_touch_interface, &kTouch, id, &SeatDevices::touch);
        },
    .release = DestroyResource,
};

void BindSeat(wl_client* client, void* data, uint32_t version, uint32_t id) {
  State& state = *static_cast<State*>(data);
  state.devices.seat =
      wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(state.devices.seat, &kSeat, data, [](wl_resource* r) {
    static_cast<State*>(wl_resource_get_user_data(r))->devices.seat = nullptr;
  });
  // Sends the present capabilities, not those at the start, so a client that binds after
  // SetCapabilities sees the change.
  wl_seat_send_capabilities(state.devices.seat, state.capabilities);
}

// The dispatcher is a template argument, so one body serves every global that needs nothing but a
// resource. The global's data becomes the implementation pointer, where StateOf looks for it.
template <int (*Dispatch)(const void*, void*, uint32_t, const wl_message*, wl_argument*)>
void Bind(wl_client* client, void* data, uint32_t version, uint32_t id,
          const wl_interface* interface) {
  wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
  wl_resource_set_dispatcher(resource, Dispatch, data, nullptr, nullptr);
}

}  // namespace

// Builds the whole server on the caller's thread. The loop's thread starts last, so nothing here
// needs the lock.
TestCompositor::TestCompositor(const CompositorSpec& spec) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.policy = spec.policy;
  s.outputs = spec.outputs;
  s.display = wl_display_create();
  wl_display_init_shm(s.display);
  wl_global_create(s.display, &wl_compositor_interface, 4, &s,
                   [](wl_client* client, void* data, uint32_t version, uint32_t id) {
                     Bind<DispatchCompositor>(client, data, version, id, &wl_compositor_interface);
                   });
  wl_global_create(s.display, &xdg_wm_base_interface, 1, &s,
                   [](wl_client* client, void* data, uint32_t version, uint32_t id) {
                     Bind<DispatchWmBase>(client, data, version, id, &xdg_wm_base_interface);
                   });
  // Each global keeps the address of its element, so the vector must not change after this.
  for (OutputSpec& o : s.outputs) {
    // The name event exists from version 4 on. An output without a name is offered at version 2,
    // which is enough for the scale and done events sent below.
    wl_global_create(
        s.display, &wl_output_interface, o.name != nullptr ? 4 : 2, &o,
        [](wl_client* client, void* data, uint32_t version, uint32_t id) {
          const OutputSpec& spec = *static_cast<const OutputSpec*>(data);
          wl_resource* r =
              wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
          wl_resource_set_dispatcher(r, DispatchDestroyOnly, data, nullptr, nullptr);
          wl_output_send_geometry(r, spec.x, spec.y, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test",
                                  "test", WL_OUTPUT_TRANSFORM_NORMAL);
          // The refresh rate is in thousandths of a hertz: 60000 is 60 Hz.
          wl_output_send_mode(r, WL_OUTPUT_MODE_CURRENT, spec.width, spec.height, 60000);
          wl_output_send_scale(r, spec.scale);
          if (spec.name != nullptr && version >= WL_OUTPUT_NAME_SINCE_VERSION) {
            wl_output_send_name(r, spec.name);
          }
          // Marks the end of the output's description, so the client can take the events above as
          // one change.
          wl_output_send_done(r);
        });
  }
  // Without a value no seat is announced at all, which differs from a seat that has no
  // capabilities.
  if (spec.seat.has_value()) {
    s.capabilities = *spec.seat;
    wl_global_create(s.display, &wl_seat_interface, 5, &s, BindSeat);
  }
  int fds[2];
  // The server's client takes over the first end; the second waits for TakeClientFd. If the pair
  // cannot be made, client_fd stays -1.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
    s.client = wl_client_create(s.display, fds[0]);
    s.client_fd = fds[1];
  }
  s.thread = std::thread([&s] { s.Loop(); });
}

// The flag and the timers belong to the loop's thread, so they are dealt with there. After the
// join no other thread is left, and the display can be taken down from here.
TestCompositor::~TestCompositor() {
  Run([this] {
    state_->stop = true;
    for (const State::LateRelease& l : state_->late) wl_event_source_remove(l.timer);
  });
  state_->thread.join();
  if (state_->client_fd >= 0) close(state_->client_fd);
  // Destroying the clients runs the listeners of buffers still held, which use the State; it lives
  // until this body has ended.
  wl_display_destroy_clients(state_->display);
  wl_display_destroy(state_->display);
}

// The caller then owns the descriptor. A second call gives -1, and the destructor no longer closes
// it.
int TestCompositor::TakeClientFd() {
  return std::exchange(state_->client_fd, -1);
}

// Runs the work on the loop's thread and returns when it is done. The closure refers to this
// call's locals, which the wait keeps alive. It must not be called from within such work, as the
// loop would then wait for itself.
void TestCompositor::Run(const std::function<void()>& work) {
  bool done = false;
  std::unique_lock lock(state_->mutex);
  state_->work.emplace_back([&] {
    work();
    std::lock_guard inner(state_->mutex);
    done = true;
  });
  // Waiting gives up the mutex, which lets the loop take the work; the flag is set under the same
  // mutex, so its change cannot slip by between check and sleep.
  state_->cv.wait(lock, [&] { return done; });
}

std::vector<CommittedFrame> TestCompositor::Commits() {
  std::vector<CommittedFrame> commits;
  Run([&] { commits = state_->commits; });
  return commits;
}

// Adds buffers still held and changed by now to the writes already counted, without storing the
// sum, so asking twice does not count them twice. With 1 counted and one of two held buffers
// changed, it gives 2.
int TestCompositor::WritesWhileHeld() {
  int writes = 0;
  Run([&] {
    writes = state_->writes_while_held;
    for (const State::Held& h : state_->held) writes += state_->Changed(h) ? 1 : 0;
  });
  return writes;
}

std::vector<bool> TestCompositor::CursorsSet() {
  std::vector<bool> set;
  Run([&] { set = state_->cursors_set; });
  return set;
}

void TestCompositor::HoldFrames(bool hold) {
  Run([&] {
    state_->hold_frames = hold;
    if (hold) return;
    // Callbacks held so far are answered now; otherwise each would wait for its surface's next
    // commit.
    for (State::Surface& s : state_->surfaces) state_->DoneFrames(s);
  });
}

// The Server exists for the length of the callback. The loop flushes its events after waking the
// caller, so they may still be on their way when this returns.
void TestCompositor::Send(const std::function<void(Server&)>& events) {
  Run([&] {
    Server server(*state_);
    events(server);
  });
}

// Asks on the loop's thread about once a millisecond. The condition is tried before the clock, so
// it is tested at least once even with a timeout of 0.
bool TestCompositor::WaitForDevices(const std::function<bool(const SeatDevices&)>& done,
                                    std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    bool holds = false;
    Run([&] { holds = done(state_->devices); });
    if (holds) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Refers to the live slots, which the loop changes; whoever needs them after the callback takes a
// copy.
const SeatDevices& TestCompositor::Server::Devices() const {
  return state_.devices;
}

// Looks up the server's object by its protocol id, which both sides share, so a test can go from a
// client's proxy to the resource.
wl_resource* TestCompositor::Server::Object(uint32_t id) const {
  return wl_client_get_object(state_.client, id);
}

// Null both for an index not yet given out and for a surface since destroyed.
wl_resource* TestCompositor::Server::Surface(int index) const {
  State::Surface* s = state_.SurfaceAt(index);
  return s != nullptr ? s->resource : nullptr;
}

void TestCompositor::Server::SetCapabilities(uint32_t capabilities) {
  // Stored even when no seat is bound, for BindSeat to send later.
  state_.capabilities = capabilities;
  if (state_.devices.seat != nullptr) wl_seat_send_capabilities(state_.devices.seat, capabilities);
}

void TestCompositor::Server::Configure(int index, int width, int height) {
  if (State::Surface* s = state_.SurfaceAt(index)) state_.Configure(*s, width, height);
}

// Asks the client to close; the window remains until the client destroys it.
void TestCompositor::Server::Close(int index) {
  State::Surface* s = state_.SurfaceAt(index);
  if (s != nullptr && s->toplevel != nullptr) wl_resource_post_event(s->toplevel, kToplevelClose);
}

}  // namespace quorvel::testing
