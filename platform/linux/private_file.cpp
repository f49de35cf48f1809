#include "platform/linux/private_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace quorvel {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr mode_t kOthersAccess = 0077;
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kOthersWrite = 0022;
constexpr const char* kHomeCacheFolder = "/.cache";
constexpr const char* kLockFolder = "/quorvel";
constexpr std::size_t kHostNameMax = 256;

bool HasText(const char* value) {
  return value != nullptr && *value != '\0';
}

// A folder of this user in which no one else can create, rename or remove a file.
bool IsTrustedFolder(const std::string& folder) {
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & kOthersWrite) == 0;
}

// The user's cache folder with a private folder for the locks in it, made when missing; empty
// when there is no cache folder or the lock folder cannot be trusted.
std::string CacheLockFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string base;
  if (HasText(cache) && *cache == '/') {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); HasText(home) && *home == '/') {
    base = std::string(home) + kHomeCacheFolder;
  } else {
    return {};
  }
  // Either may exist already; whatever stands there is judged below.
  mkdir(base.c_str(), kPrivateFolderMode);
  const std::string folder = base + kLockFolder;
  mkdir(folder.c_str(), kPrivateFolderMode);
  return IsTrustedFolder(folder) ? folder : std::string();
}

// Only letters, digits, '-' and '.' of the host's name reach a file name, any other as '_'.
std::string HostForFileName() {
  std::string host = LocalHostName();
  if (host.empty()) host = "localhost";
  for (char& c : host) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '.') c = '_';
  }
  return host;
}

}  // namespace

std::string LocalHostName() {
  char name[kHostNameMax + 1] = {};
  if (gethostname(name, kHostNameMax) != 0) return {};
  return name;
}

std::string UserLockPath(std::string_view suffix) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); HasText(runtime)) {
    if (!IsTrustedFolder(runtime)) return {};
    return std::string(runtime) + "/quorvel-" + std::to_string(getuid()) + std::string(suffix);
  }
  const std::string folder = CacheLockFolder();
  if (folder.empty()) return {};
  return folder + "/" + HostForFileName() + std::string(suffix);
}

int OpenPrivateFile(const std::string& path, int flags) {
  if (path.empty()) return -1;
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLockFileMode);
  if (fd < 0) return -1;
  struct stat info {};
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
