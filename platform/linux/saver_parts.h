// The full-screen saver as one process per monitor: the first (the leader) starts a part for each
// further monitor and runs the first one itself. Each part is the single-monitor saver with its
// own connection, window and maze, so one slow draw never stalls another monitor. They stay one
// saver to the user: a part dies with the leader, the leader ends every part when any of them
// ends, and pointer moves are counted across all of them.
//
// A part is described by a text the window system's backend chooses (a monitor's rectangle, an
// output's name): equal texts are the same part, so a monitor whose rectangle changed is a new
// part, and following the new list restarts exactly the parts whose monitor changed.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/part_seeds.h"

namespace quorvel {

// The pointer moves of the whole saver, on a page every part shares; made before the first fork.
class SharedMoves {
 public:
  SharedMoves();
  ~SharedMoves();
  SharedMoves(const SharedMoves&) = delete;
  SharedMoves& operator=(const SharedMoves&) = delete;

  // Records one pointer move this part saw; how many moves this part's core is to be given now:
  // every move of the whole saver since this part last gave its core any (at least this one).
  int Record();
  // In a part just started: its core has been given nothing yet.
  void BeginPart() { delivered_ = 0; }

 private:
  std::atomic<uint32_t>* count_;
  bool shared_ = false;
  std::atomic<uint32_t> own_{0};  // where no shared page could be had: this part's moves alone
  uint32_t delivered_ = 0;
};

// Which of the saver's processes has the keyboard focus, on a page every part shares; made before
// the first fork. A process that loses it looks here a moment later: the focus that went to
// another part of the saver stays with the saver, any other window's ends it. The compositor
// gives the keyboard to one surface at a time, so one process holds it, and one that has ended
// holds nothing.
class SharedKeyboard {
 public:
  SharedKeyboard();
  ~SharedKeyboard();
  SharedKeyboard(const SharedKeyboard&) = delete;
  SharedKeyboard& operator=(const SharedKeyboard&) = delete;

  // This process's surface has the keyboard, or has lost it.
  void Enter();
  void Leave();
  // A running process of the saver has the keyboard.
  bool Held() const;

 private:
  std::atomic<pid_t>* holder_;
  bool shared_ = false;
  std::atomic<pid_t> own_{0};  // where no shared page could be had: this process alone
};

// Runs one part in its own process, its maze seeded from `seed`; what it returns is the process's
// exit status.
using PartRunner = std::function<int(const std::string& part, uint32_t seed)>;

class SaverParts {
 public:
  // Blocks SIGCHLD, so that a part that ends before anyone listens is still seen (CloseSignals
  // reads it from its descriptor), and makes the shared page. Make it before any thread exists.
  SaverParts();
  ~SaverParts();
  SaverParts(const SaverParts&) = delete;
  SaverParts& operator=(const SaverParts&) = delete;

  SharedMoves& Moves() { return moves_; }
  SharedKeyboard& Keyboard() { return keyboard_; }

  // Starts a process for each part, which runs `run` and ends with its result. Each part, a
  // restarted one too, is handed a seed of its own (PartSeeds). Best called before the leader
  // connects to its window system.
  void Start(const std::vector<std::string>& parts, PartRunner run);
  // Ends the parts that are not in `parts` and starts the new ones; the others go on.
  void Follow(const std::vector<std::string>& parts);
  // Reaps the parts that have ended, without waiting. True when one of them ended by itself (its
  // own input, a fault), not by EndAll or Follow: then the whole saver ends.
  bool Reap();
  // Asks every part to end (SIGTERM) and returns at once: the leader's own window has gone, and
  // the others leave their monitors while the leader gives its memory back. A part asked to end
  // is not one that ended by itself (see Reap).
  void AskAllToEnd();
  // Asks every part to end, waits for them, kills any that has not ended in a second.
  void EndAll();

  // `pid` is one of the parts running now.
  bool Owns(pid_t pid) const { return running_.count(pid) != 0; }
  // The parts running now, in no particular order.
  std::vector<std::string> Running() const;

 private:
  void StartOne(const std::string& part);
  // Ends and reaps one part, SIGKILL after the grace period.
  void End(pid_t pid);

  SharedMoves moves_;
  SharedKeyboard keyboard_;
  PartSeeds seeds_;
  PartRunner run_;
  pid_t leader_;
  std::map<pid_t, std::string> running_;
  // The running parts sent SIGTERM already.
  std::set<pid_t> asked_;
};

}  // namespace quorvel
