// What one process of a full-screen saver in parts (one per monitor) knows of the whole: its
// monitor, the pointer moves of all parts, the claim the leader took for them, and, in the
// leader, the other parts, which it follows when the monitors change.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

#include "engine/surface.h"
#include "shell/saver_claim.h"

namespace quorvel {

class InputGrab;
class SaverParts;
class SharedMoves;

struct X11Part {
  // The monitor the window covers; nothing: the whole screen, one window over every monitor.
  std::optional<PixelRect> monitor;
  SharedMoves* moves = nullptr;
  // The seed a further monitor's part was handed by the leader; nothing: the clock's.
  std::optional<uint32_t> seed;
  // The leader's answer to the claim, taken before the parts started; nothing: the backend
  // claims for itself.
  std::optional<SaverClaim> claim;
  // Set in the leader only.
  SaverParts* parts = nullptr;
  // The leader's process, which every part's windows name as theirs; 0: this process.
  pid_t leader = 0;
  // The leader's hold on the keyboard and the pointer, taken on the display it is given; set in
  // the leader only, and only once held.
  InputGrab* grab = nullptr;
};

}  // namespace quorvel
