// The hidden argument with which a full-screen saver starts the part of itself that covers one
// further monitor: " --quorvel-part=LEFT,TOP,RIGHT,BOTTOM,MOVES,SEED", the monitor's rectangle
// in virtual-screen pixels, the inherited handle of the mouse-move counter the parts share, and
// the seed of the part's mazes, which the leader hands each part (PartSeeds).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/windows_api.h"

namespace quorvel {

struct PartArgument {
  RECT monitor{};
  HANDLE moves = nullptr;
  uint32_t seed = 0;
  // The command tail without the hidden argument ("/s").
  std::string rest;
};

// The text to append to "/s" for a part of the given monitor.
std::string PartArgumentText(const RECT& monitor, HANDLE moves, uint32_t seed);

// The part argument that ends a command tail, when it is exactly one: six decimal numbers, a
// rectangle that is not empty, a handle that is not zero and a seed of 32 bits. Anything else is no
// part argument, and the tail is read as the core reads any other.
std::optional<PartArgument> ReadPartArgument(std::string_view tail);

}  // namespace quorvel
