// The parts of a full-screen saver: one process of this program per monitor beyond the first,
// each the ordinary single-monitor saver over its monitor's rectangle, all in one job object
// that kills them when the leader's handle to it closes, however the leader ends. The leader
// waits on their process handles with its messages: a part that ends has had its user's input
// (or was ended by someone), and the leader ends the whole saver or, where the user's password
// refused the end, starts the part again.
#pragma once

#include <vector>

#include "shell/part_seeds.h"

#include "platform/win32/move_counter.h"
#include "platform/win32/windows_api.h"

namespace quorvel {

// The monitors' rectangles in virtual-screen pixels, the primary one first; the virtual screen
// alone when the system lists none.
std::vector<RECT> DisplayMonitors();

class MonitorParts final {
 public:
  // `clock`: the leader's reading of the clock, from which the parts' seeds follow.
  MonitorParts(MoveCounter& moves, float clock);
  // Every part ends with the leader's saver.
  ~MonitorParts();
  MonitorParts(const MonitorParts&) = delete;
  MonitorParts& operator=(const MonitorParts&) = delete;

  // One part for each of these monitors: a part whose monitor is gone or changed ends, a monitor
  // without a part gets one. Parts whose monitor stays as it was go on untouched.
  void Follow(const std::vector<RECT>& monitors);
  // True when a part has ended by itself since the last look; it is kept to be started again.
  bool TakeEnded();
  // Starts again the parts that ended by themselves, those that ended since the last look too.
  void RestartEnded();

  // The running parts' process handles, as many as a wait with the message queue can take.
  std::vector<HANDLE> WaitHandles() const;

 private:
  struct Part {
    RECT monitor{};
    HANDLE process = nullptr;
  };
  void Start(const RECT& monitor);
  static void End(Part& part);

  MoveCounter& moves_;
  PartSeeds seeds_;
  HANDLE job_ = nullptr;
  std::vector<Part> running_;
  std::vector<RECT> ended_;
};

}  // namespace quorvel
