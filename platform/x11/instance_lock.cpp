#include "platform/x11/instance_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvel {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr mode_t kOthersAccess = 0077;
constexpr const char* kFallbackDir = "/tmp";

// Opens the lock file, creating it if need be, and keeps it only when it is a plain file of this
// user that no one else may open: in a shared folder such as /tmp another user could have made
// it first, and a link there could point anywhere. O_NONBLOCK keeps a FIFO at the path from
// blocking the open.
int OpenOwnLockFile(const std::string& path) {
  const int fd =
      open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLockFileMode);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & kOthersAccess) != 0 || info.st_nlink != 1) {
    close(fd);
    return -1;
  }
  return fd;
}

// A lock on the file's first byte. Open-file-description locks: unlike flock, a test for a
// conflicting lock on the same description ignores the caller's own lock, so an instance can hold
// its lock first and then ask about the others, with no moment in which it holds none.
struct flock FirstByte(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return lock;
}

}  // namespace

std::string InstanceLock::LockPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string dir = (runtime != nullptr && *runtime != '\0') ? runtime : kFallbackDir;
  return dir + "/quorvel-" + std::to_string(getuid()) + ".lock";
}

InstanceLock::InstanceLock() {
  fd_ = OpenOwnLockFile(LockPath());
  if (fd_ < 0) return;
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
