// The per-user lock behind AnotherInstanceRunning: an flock on a file named after the user's id.
// The kernel drops the lock when its holder exits, however it exits, so a crashed instance cannot
// leave it behind.
#pragma once

#include <string>

namespace quorvel {

class InstanceLock {
 public:
  // Tries to take the lock at once, without waiting.
  InstanceLock();
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another instance held the lock when this one started.
  bool HeldByAnother() const { return held_by_another_; }

  // $XDG_RUNTIME_DIR when set, else /tmp, with the uid in the file's name.
  static std::string LockPath();

 private:
  int fd_ = -1;
  bool held_by_another_ = false;
};

}  // namespace quorvel
