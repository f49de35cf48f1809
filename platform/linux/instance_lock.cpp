#include "platform/linux/instance_lock.h"

#include <unistd.h>

#include "platform/linux/private_file.h"

namespace quorvel {

std::string InstanceLock::LockPath() {
  return UserLockPath(".lock");
}

InstanceLock::InstanceLock() {
  fd_ = OpenPrivateFile(LockPath(), O_RDWR | O_CREAT);
  if (fd_ < 0) return;
  // Open-file-description locks: unlike flock, a test for a conflicting lock on the same
  // description ignores the caller's own lock, so an instance can hold its lock first and then ask
  // about the others, with no moment in which it holds none.
  struct flock shared = FirstByte(F_RDLCK);
  if (fcntl(fd_, F_OFD_SETLK, &shared) != 0) return;
  // Any other instance's shared lock stands in the way of an exclusive one.
  struct flock probe = FirstByte(F_WRLCK);
  if (fcntl(fd_, F_OFD_GETLK, &probe) != 0) return;
  another_may_run_ = probe.l_type != F_UNLCK;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace quorvel
