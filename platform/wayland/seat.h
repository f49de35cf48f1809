// The seat's keyboard, pointer and touch screen as the saver sees them: a key press, a button
// press, a turn of the wheel or a touch on one of the saver's surfaces is a key or a click, and a
// change of the pointer's place there a move. The callbacks only record; the host hands the inputs
// to the core from its pump.
//
// A device that appears while the saver runs is bound as soon as the seat says so, and the bind
// is sent at once: the compositor gives its keys only to a client that holds the keyboard, so a key
// typed before the bind arrives is lost. A key already held when a keyboard that appeared late
// first enters the saver is that keyboard's first key and counts; keys held when the saver's
// surface first gets the focus of a keyboard it had from the start do not (the key that started
// the saver, still down).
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
  // The keyboard focus has come to a surface of the saver (true), or left it (false).
  using KeyboardFocus = std::function<void(bool)>;

  // In the windowed mode only Escape and q end the run (as a close); the mouse and the touch
  // screen end nothing. The display is the one the seat belongs to; binds are flushed through it.
  Seat(wl_display* display, wl_seat* seat, bool windowed, std::deque<SaverInput>& inputs,
       OriginOf origin_of, PointerEntered pointer_entered, KeyboardFocus keyboard_focus = {});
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
  void PointerAxis(wl_fixed_t value);
  void TouchDown(wl_surface* surface);
  void Keymap(uint32_t format, int fd, uint32_t size);
  void KeyboardEnter(wl_surface* surface, const wl_array* keys);
  void KeyboardLeave();
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

 private:
  // Records a move when the pointer's place in the logical space differs from the last one seen.
  void PlacePointer(double x, double y);

  wl_display* display_;
  wl_seat* seat_;
  bool windowed_;
  std::deque<SaverInput>& inputs_;
  OriginOf origin_of_;
  PointerEntered pointer_entered_;
  KeyboardFocus keyboard_focus_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_touch* touch_ = nullptr;
  // The first capabilities have come: a device bound from then on appeared while the saver ran.
  bool capabilities_known_ = false;
  // The keyboard appeared while the saver ran and has not entered the saver's surface yet.
  bool keyboard_new_ = false;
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
