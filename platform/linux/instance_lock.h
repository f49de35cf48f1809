// The per-user lock behind AnotherInstanceRunning. Every instance holds a shared lock on a file
// named after the user's id for its whole life, and asks whether anyone else holds one too. The
// kernel drops a lock when its holder exits, however it exits, so a crashed instance leaves
// nothing behind.
//
// The answer only gates the search for a running saver's window, which decides: a lock that cannot
// be taken or asked, or a lock file that someone else could own, answers "maybe", never "none".
#pragma once

#include <string>

namespace quorvel {

class InstanceLock {
 public:
  // Takes the shared lock, then looks for other holders; never waits.
  InstanceLock();
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False only when this instance holds the lock and no other instance held it at the start.
  bool AnotherMayRun() const { return another_may_run_; }

  // The user's lock file for it (UserLockPath); empty when the user has no folder for locks.
  static std::string LockPath();

 private:
  int fd_ = -1;
  bool another_may_run_ = true;
};

}  // namespace quorvel
