// FindWindowA where no client can see another's windows: a window title that a running saver
// holds is an exclusive flock on a file named after the user and the title. The kernel drops it
// when the holder exits, however it exits, so a crashed saver cannot leave its title behind.
#pragma once

#include <string>

namespace quorvel {

class TitleLock {
 public:
  TitleLock() = default;
  ~TitleLock();
  TitleLock(const TitleLock&) = delete;
  TitleLock& operator=(const TitleLock&) = delete;

  // Gives up the title held so far and takes `title`; an empty title takes none. A title another
  // process holds is not taken (two windows may share a title; only the first is found).
  void Hold(const std::string& title);

  // True when another holder has `title`. A lock file that cannot be opened or trusted (not this
  // user's own private file) answers false: the saver then starts as if alone, the harmless side
  // to err on.
  static bool HeldElsewhere(const std::string& title);

  // The user's lock file for the title (UserLockPath), with the title's letters and digits in its
  // name; empty when the user has no folder for locks.
  static std::string PathFor(const std::string& title);

 private:
  int fd_ = -1;
};

}  // namespace quorvel
