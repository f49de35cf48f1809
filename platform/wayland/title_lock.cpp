#include "platform/wayland/title_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace quorvel {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr mode_t kOthersAccess = 0077;
constexpr const char* kFallbackDir = "/tmp";

// The title's lock file, created if need be, kept only when it is a plain file of this user that
// no one else may open: in a shared folder such as /tmp another user could have made it first (and
// hold a lock on it to keep every saver from starting), and a link there could point anywhere.
// O_NONBLOCK keeps a FIFO at the path from blocking the open.
int OpenLockFile(const std::string& title) {
  const int fd = open(TitleLock::PathFor(title).c_str(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kLockFileMode);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & kOthersAccess) != 0 || info.st_nlink != 1) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string TitleLock::PathFor(const std::string& title) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string dir = (runtime != nullptr && *runtime != '\0') ? runtime : kFallbackDir;
  // Only letters and digits reach the file name, so no title can name another folder.
  std::string safe;
  for (const char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) safe += c;
  }
  return dir + "/quorvel-" + std::to_string(getuid()) + "-title-" + safe + ".lock";
}

TitleLock::~TitleLock() {
  if (fd_ >= 0) close(fd_);
}

void TitleLock::Hold(const std::string& title) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (title.empty()) return;
  fd_ = OpenLockFile(title);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

bool TitleLock::HeldElsewhere(const std::string& title) {
  const int fd = OpenLockFile(title);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

}  // namespace quorvel
