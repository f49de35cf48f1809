// The hidden argument with which a full-screen saver starts the part of itself that covers one
// further monitor: " --quorvel-part=LEFT,TOP,RIGHT,BOTTOM,MOVES", the monitor's rectangle in
// virtual-screen pixels and the inherited handle of the mouse-move counter the parts share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/windows_api.h"

namespace quorvel {

struct PartArgument {
  RECT monitor{};
  HANDLE moves = nullptr;
  // The command tail without the hidden argument ("/s").
  std::string rest;
};

// The text to append to "/s" for a part of the given monitor.
std::string PartArgumentText(const RECT& monitor, HANDLE moves);

// The part argument that ends a command tail, when it is exactly one: five decimal numbers, a
// rectangle that is not empty and a handle that is not zero. Anything else is no part argument,
// and the tail is read as the core reads any other.
std::optional<PartArgument> ReadPartArgument(std::string_view tail);

}  // namespace quorvel
