/*
 * Marks a title as taken with a flock on a file of its own, and tests a title by trying a second
 * lock that is dropped at once. Between calls an object holds at most one title, and its
 * descriptor is open just while it does.
 */
#include "platform/linux/title_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/linux/private_file.h"

namespace quorvel {
namespace {

int OpenLockFile(const std::string& title) {
  return OpenPrivateFile(TitleLock::PathFor(title), O_RDWR | O_CREAT);
}

}  // namespace

std::string TitleLock::PathFor(const std::string& title) {
  // Only letters and digits reach the file name, so no title can name another folder.
  std::string safe;
  for (const char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) safe += c;
  }
  return UserLockPath("-title-" + safe + ".lock");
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
  // A flock belongs to the opened file, not to the process, so a title this same process took
  // through Hold also answers true.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

}  // namespace quorvel
