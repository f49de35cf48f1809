#include "platform/x11/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorvel {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr const char* kFallbackDir = "/tmp";

}  // namespace

std::string InstanceLock::LockPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string dir = (runtime != nullptr && *runtime != '\0') ? runtime : kFallbackDir;
  return dir + "/quorvel-" + std::to_string(getuid()) + ".lock";
}

InstanceLock::InstanceLock() {
  // A lock file that cannot be opened (a foreign file of that name in /tmp, a read-only folder)
  // reports no other instance: the saver then starts as if it were alone, which is the harmless
  // side to err on.
  fd_ = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    held_by_another_ = errno == EWOULDBLOCK;
    close(fd_);
    fd_ = -1;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace quorvel
