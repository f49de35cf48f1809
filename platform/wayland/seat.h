// The seat's keyboard and pointer as the saver sees them: a key press, a button press or a change
// of the pointer's place over one of the saver's surfaces becomes one recorded input. The
// callbacks only record; the host hands the inputs to the core from its pump.
//
// A compositor sends an enter (and some a motion) when a surface appears under a pointer that
// stands still. Neither changes the pointer's place, so neither counts as a move; a pointer that
// crosses from one output's surface to another's has moved, and does count.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "shell/host.h"

namespace quorvel {

class Seat {
 public:
  // Where one of the saver's surfaces has its top-left corner in the compositor's logical space;
  // nothing for a surface that is not the saver's.
  using OriginOf = std::function<std::optional<std::pair<double, double>>(wl_surface*)>;
  // The pointer has entered a surface of the saver: the host sets its cursor there.
  using PointerEntered = std::function<void()>;

  // In the windowed mode only Escape and q end the run (as a close); the mouse ends nothing.
  Seat(wl_seat* seat, bool windowed, std::deque<SaverInput>& inputs, OriginOf origin_of,
       PointerEntered pointer_entered);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  // The pointer and the serial of its last enter, for wl_pointer.set_cursor; null while the
  // pointer is over none of the saver's surfaces.
  wl_pointer* PointerOver() const { return pointer_over_ ? pointer_ : nullptr; }
  uint32_t EnterSerial() const { return enter_serial_; }

  // The protocol's callbacks; public only so that the listener tables can reach them.
  void Capabilities(uint32_t caps);
  void PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void PointerLeave();
  void PointerMotion(wl_fixed_t x, wl_fixed_t y);
  void PointerButton(uint32_t state);
  void Keymap(uint32_t format, int fd, uint32_t size);
  void KeyboardEnter(wl_surface* surface);
  void KeyboardLeave();
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

 private:
  // Records a move when the pointer's place in the logical space differs from the last one seen.
  void PlacePointer(double x, double y);

  wl_seat* seat_;
  bool windowed_;
  std::deque<SaverInput>& inputs_;
  OriginOf origin_of_;
  PointerEntered pointer_entered_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  bool pointer_over_ = false;
  bool keyboard_over_ = false;
  uint32_t enter_serial_ = 0;
  std::pair<double, double> pointer_origin_{};
  std::optional<std::pair<double, double>> last_place_;
};

}  // namespace quorvel
