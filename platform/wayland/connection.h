// The connection to the compositor: the globals the saver binds, the reading of what the
// compositor sends (prepare_read and a poll on the display's descriptor beside the close signals'),
// and the connection's end while the program runs. Outputs and seats are handed to the backend as
// they are announced; everything else it takes from Globals.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/host_services.h"

struct xdg_wm_base;
struct zxdg_output_manager_v1;

namespace quorvel {

struct Globals {
  wl_compositor* compositor = nullptr;
  uint32_t compositor_version = 0;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  zxdg_output_manager_v1* output_manager = nullptr;  // none on compositors without xdg-output
};

// What the registry announces that the backend keeps track of itself.
class GlobalListener {
 public:
  virtual ~GlobalListener() = default;
  // `version`: the one bound.
  virtual void OutputAnnounced(uint32_t name, uint32_t version, wl_output* output) = 0;
  virtual void SeatAnnounced(wl_seat* seat) = 0;
  virtual void GlobalRemoved(uint32_t name) = 0;
};

class Connection {
 public:
  // Takes the display over; it is disconnected with the connection.
  explicit Connection(wl_display* display);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Binds the globals announced now and later, telling `listener` of outputs and seats, and
  // waits for the compositor's answer.
  void Start(GlobalListener& listener);
  wl_display* Display() const { return display_; }
  const Globals& Bound() const { return globals_; }

  void Roundtrip() { wl_display_roundtrip(display_); }
  void Flush() { wl_display_flush(display_); }
  // Reads and handles what the compositor sent, waiting up to `timeout_ms` for it (0: not at
  // all) unless a close signal comes first. False once the connection is gone.
  bool Read(int timeout_ms);
  // The close signals that arrived since the last call.
  int DrainSignals() { return signals_.Drain(); }
  CloseSignals& Signals() { return signals_; }
  // The close signal that ended the run, or 0 (see EndBySignal).
  int ClosingSignal() const { return signals_.Received(); }

  // Nothing can be shown: the compositor lacks a global the saver needs, or went away.
  bool Unusable() const { return state_ != State::kOpen; }
  // Why the connection broke while the program ran, once it has.
  const std::optional<std::string>& LostReason() const { return lost_reason_; }

  // The registry's callback; public only so that the listener table can reach it.
  void Global(uint32_t name, const char* interface, uint32_t version);
  void GlobalRemove(uint32_t name) { listener_->GlobalRemoved(name); }

 private:
  enum class State { kOpen, kIncomplete, kLost };

  wl_display* display_;
  CloseSignals signals_;
  GlobalListener* listener_ = nullptr;
  wl_registry* registry_ = nullptr;
  Globals globals_;
  bool has_seat_ = false;
  State state_ = State::kOpen;
  std::optional<std::string> lost_reason_;
};

}  // namespace quorvel
