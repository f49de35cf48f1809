/*
 * Builds the path of a per-user lock file, opens it under strict conditions and describes the
 * one-byte lock to place on it.
 */
#include "platform/linux/private_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvel {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr mode_t kOthersAccess = 0077;
constexpr const char* kFallbackDir = "/tmp";

}  // namespace

std::string UserLockPath(std::string_view suffix) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string dir = (runtime != nullptr && *runtime != '\0') ? runtime : kFallbackDir;
  return dir + "/quorvel-" + std::to_string(getuid()) + std::string(suffix);
}

int OpenPrivateFile(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLockFileMode);
  if (fd < 0) return -1;
  struct stat info {};
  // These checks ask the open descriptor, not the path, so a file swapped in under the same name
  // after the open cannot change what was examined.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & kOthersAccess) != 0 || info.st_nlink != 1) {
    close(fd);
    return -1;
  }
  return fd;
}

struct flock FirstByte(short type) {
  // The empty braces zero l_pid, which the open-file-description lock commands require.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return lock;
}

}  // namespace quorvel
