/*
 * Turns the pointer, keyboard and touch events of one wl_seat into SaverInput values appended to a
 * queue the caller owns. The listener tables pass each event to the Seat given as their data
 * pointer; Capabilities binds and drops the devices as the compositor announces them. An enter
 * event asks the owner's callback whether the surface is one of the saver's, and later pointer and
 * key events, which carry no surface, count by that answer. Full screen, moves, clicks, scrolls,
 * taps and key presses end up in the queue; windowed, just Escape and q do.
 */
#include "platform/wayland/seat.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel {
namespace {

// `data` is the `this` handed over when each listener was added, so a Seat must keep its address
// while its proxies live.
Seat& Of(void* data) {
  return *static_cast<Seat*>(data);
}

// Events of no interest still get an empty handler: libwayland aborts the program when an event
// arrives whose listener entry is null.
constexpr wl_pointer_listener kPointerListener = {
    .enter = [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                wl_fixed_t y) { Of(data).PointerEnter(serial, surface, x, y); },
    .leave = [](void* data, wl_pointer*, uint32_t, wl_surface*) { Of(data).PointerLeave(); },
    .motion = [](void* data, wl_pointer*, uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { Of(data).PointerMotion(x, y); },
    .button = [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t,
                 uint32_t state) { Of(data).PointerButton(state); },
    .axis = [](void* data, wl_pointer*, uint32_t, uint32_t,
               wl_fixed_t value) { Of(data).PointerAxis(value); },
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

constexpr wl_keyboard_listener kKeyboardListener = {
    .keymap = [](void* data, wl_keyboard*, uint32_t format, int fd,
                 uint32_t size) { Of(data).Keymap(format, fd, size); },
    .enter = [](void* data, wl_keyboard*, uint32_t, wl_surface* surface,
                wl_array* keys) { Of(data).KeyboardEnter(surface, keys); },
    .leave = [](void* data, wl_keyboard*, uint32_t, wl_surface*) { Of(data).KeyboardLeave(); },
    .key = [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key,
              uint32_t state) { Of(data).Key(key, state); },
    .modifiers = [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                    uint32_t locked,
                    uint32_t group) { Of(data).Modifiers(depressed, latched, locked, group); },
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

// Touch has no enter event: the surface comes with each down, so a tap is judged on its own and
// needs no state kept between events.
constexpr wl_touch_listener kTouchListener = {
    .down = [](void* data, wl_touch*, uint32_t, uint32_t, wl_surface* surface, int32_t, wl_fixed_t,
               wl_fixed_t) { Of(data).TouchDown(surface); },
    .up = [](void*, wl_touch*, uint32_t, uint32_t, int32_t) {},
    .motion = [](void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {},
    .frame = [](void*, wl_touch*) {},
    .cancel = [](void*, wl_touch*) {},
    .shape = [](void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {},
    .orientation = [](void*, wl_touch*, int32_t, wl_fixed_t) {},
};

constexpr wl_seat_listener kSeatListener = {
    .capabilities = [](void* data, wl_seat*, uint32_t caps) { Of(data).Capabilities(caps); },
    .name = [](void*, wl_seat*, const char*) {},
};

// Evdev key codes are the XKB key codes less 8.
constexpr uint32_t kEvdevToXkb = 8;

}  // namespace

// `inputs` is kept by reference and must outlive the Seat. If no xkb context can be made, no
// keymap is ever built, and in a window no key gives an input.
Seat::Seat(wl_display* display, wl_seat* seat, bool windowed, std::deque<SaverInput>& inputs,
           OriginOf origin_of, PointerEntered pointer_entered, KeyboardFocus keyboard_focus)
    : display_(display),
      seat_(seat),
      windowed_(windowed),
      inputs_(inputs),
      origin_of_(std::move(origin_of)),
      pointer_entered_(std::move(pointer_entered)),
      keyboard_focus_(std::move(keyboard_focus)),
      xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

// Must run before the display is disconnected, since the proxies live on it. Destroying them also
// ends their events, which would otherwise reach a Seat that is gone.
Seat::~Seat() {
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (touch_ != nullptr) wl_touch_destroy(touch_);
  wl_seat_destroy(seat_);
}

// `caps` is the whole set the seat has now, not what changed, so each device is compared with the
// proxy already held. Pointer and keyboard followed by pointer alone destroys the keyboard and
// leaves the pointer as it is.
void Seat::Capabilities(uint32_t caps) {
  const bool has_pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool has_keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool has_touch = (caps & WL_SEAT_CAPABILITY_TOUCH) != 0;
  bool bound = false;
  if (has_pointer && pointer_ == nullptr) {
    bound = true;
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!has_pointer && pointer_ != nullptr) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
    // A destroyed proxy delivers no leave event, so the flag is cleared here.
    pointer_over_ = false;
  }
  if (has_keyboard && keyboard_ == nullptr) {
    bound = true;
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    // False for a keyboard in the seat's first announcement, because capabilities_known_ is set
    // further down. Keys already held as the saver starts therefore count for nothing, while those
    // held on a keyboard that appears later are counted by KeyboardEnter.
    keyboard_new_ = capabilities_known_;
  } else if (!has_keyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    keyboard_over_ = false;
    keyboard_new_ = false;
  }
  if (has_touch && touch_ == nullptr) {
    bound = true;
    touch_ = wl_seat_get_touch(seat_);
    wl_touch_add_listener(touch_, &kTouchListener, this);
  } else if (!has_touch && touch_ != nullptr) {
    wl_touch_destroy(touch_);
    touch_ = nullptr;
  }
  capabilities_known_ = true;
  // Whatever the pump does next, the compositor learns of the new device now.
  if (bound) wl_display_flush(display_);
}

void Seat::PlacePointer(double x, double y) {
  // A window among others is not ended by the mouse.
  if (windowed_) return;
  // Places are compared with the surface's origin added. With origin (1920, 0), a first event at
  // (10, 5) just records (1930, 5); the same place again adds nothing, and (11, 5) adds a
  // MouseMove.
  const std::pair<double, double> place{pointer_origin_.first + x, pointer_origin_.second + y};
  if (last_place_.has_value() && *last_place_ != place) inputs_.push_back(SaverInput::MouseMove);
  last_place_ = place;
}

void Seat::PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  const auto origin = origin_of_(surface);
  pointer_over_ = origin.has_value();
  if (!pointer_over_) return;
  // Stored before pointer_entered_ runs, since setting a cursor takes the serial of the latest
  // enter.
  enter_serial_ = serial;
  pointer_origin_ = *origin;
  PlacePointer(wl_fixed_to_double(x), wl_fixed_to_double(y));
  pointer_entered_();
}

void Seat::PointerLeave() {
  pointer_over_ = false;
  // The full-screen saver shows one output per process: the pointer leaves its surface for
  // another output's, whose process takes that first place as no move. The move that crossed
  // is this one's, and coming back is the other's.
  if (!windowed_ && last_place_.has_value()) inputs_.push_back(SaverInput::MouseMove);
  // The next enter is a first place again and adds no second MouseMove for the same crossing.
  last_place_.reset();
}

void Seat::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
  if (pointer_over_) PlacePointer(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

// A release is ignored, so letting go of a button pressed before the saver came up ends nothing.
void Seat::PointerButton(uint32_t state) {
  if (pointer_over_ && !windowed_ && state == WL_POINTER_BUTTON_STATE_PRESSED) {
    inputs_.push_back(SaverInput::Click);
  }
}

void Seat::PointerAxis(wl_fixed_t value) {
  // A turn of the wheel (or a scroll on a touchpad) is a click: every platform ends on it.
  if (pointer_over_ && !windowed_ && value != 0) inputs_.push_back(SaverInput::Click);
}

void Seat::TouchDown(wl_surface* surface) {
  // A tap is the touch screen's click; a window among others is not ended by it.
  if (!windowed_ && origin_of_(surface).has_value()) inputs_.push_back(SaverInput::Click);
}

void Seat::Keymap(uint32_t format, int fd, uint32_t size) {
  // The keymap and the compositor's modifiers tell the windowed mode's Escape and q apart; in the
  // saver a key press counts whatever it means, modifier keys included.
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && xkb_ != nullptr && size > 0) {
    // The mapping is private because newer wl_keyboard versions do not allow a shared one.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      xkb_keymap* keymap =
          xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text),
                                     XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
      munmap(text, size);
      // A keymap that fails to compile leaves the former one and its state in use. A new state
      // starts with no modifiers until the next Modifiers call.
      if (keymap != nullptr) {
        if (state_ != nullptr) xkb_state_unref(state_);
        if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
        keymap_ = keymap;
        state_ = xkb_state_new(keymap_);
      }
    }
  }
  // The descriptor belongs to the receiver of the event, so it is closed whatever the format or
  // outcome.
  close(fd);
}

void Seat::KeyboardEnter(wl_surface* surface, const wl_array* keys) {
  keyboard_over_ = origin_of_(surface).has_value();
  if (!keyboard_over_) return;
  if (keyboard_focus_) keyboard_focus_(true);
  const bool first_of_new = keyboard_new_;
  keyboard_new_ = false;
  if (!first_of_new || keys == nullptr) return;
  const auto* held = static_cast<const uint32_t*>(keys->data);
  // The array's size is in bytes: 8 means two held keys. Key accepts them because keyboard_over_
  // is already set.
  for (std::size_t i = 0; i < keys->size / sizeof(uint32_t); ++i) {
    Key(held[i], WL_KEYBOARD_KEY_STATE_PRESSED);
  }
}

void Seat::KeyboardLeave() {
  // Focus loss is reported just for a surface whose gain was reported.
  const bool was_over = keyboard_over_;
  keyboard_over_ = false;
  if (was_over && keyboard_focus_) keyboard_focus_(false);
}

void Seat::Key(uint32_t key, uint32_t state) {
  if (!keyboard_over_ || state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
  if (!windowed_) {
    inputs_.push_back(SaverInput::KeyDown);
    return;
  }
  if (state_ == nullptr) return;
  // Escape is evdev code 1, so XKB code 9. The symbol depends on layout and modifiers: with Shift
  // or Caps Lock the q key gives Q, which does not close the window.
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, key + kEvdevToXkb);
  if (sym == XKB_KEY_Escape || sym == XKB_KEY_q) inputs_.push_back(SaverInput::Close);
}

void Seat::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  // The compositor sends one effective layout, passed as the locked one with the other two at 0.
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

}  // namespace quorvel
