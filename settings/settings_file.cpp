#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace quorvel {
namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kBytesPerMiB = std::size_t{1} << 20;
constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
constexpr int kTempAttempts = 8;
constexpr std::string_view kTempSuffix = ".saving";
constexpr std::string_view kTempLetters = "XXXXXX";  // mkostemps fills in the six letters

// Closes the descriptor when it goes out of scope, whatever path leaves the function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string ErrorText(int error) {
  return std::strerror(error);
}

std::string TooLarge(std::size_t max_size) {
  std::string text = "larger than ";
  if (max_size % kBytesPerMiB == 0) return text + std::to_string(max_size / kBytesPerMiB) + " MiB";
  return text + std::to_string(max_size) + " bytes";
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The prefix of every temporary file of the target: ".Quorvel.ini."
std::string TempPrefix(const std::filesystem::path& target) {
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += '.';
  return prefix;
}

bool IsTempName(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + kTempLetters.size() + kTempSuffix.size() &&
         name.starts_with(prefix) && name.ends_with(kTempSuffix);
}

// The folder a path's last name sits in; "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// The path with every link and "." or ".." in it resolved by the kernel; nullopt with errno set
// when some part of it cannot be followed.
std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::filesystem::path(real.get());
}

// The path of a file that is no link, or of none yet, in the words of its real folder, which is
// what a caller sees and where the temporary file of a write goes. A path whose folder does not
// exist yet, or that ends in "." or "..", stays as it is.
std::filesystem::path InRealFolder(const std::filesystem::path& path) {
  const std::filesystem::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return path;
  const std::optional<std::filesystem::path> folder = RealPath(FolderOf(path));
  return folder ? *folder / name : path;
}

}  // namespace

FileReading ReadRegularFile(const std::filesystem::path& file, std::size_t max_size) {
  // Checked before the open too, so that not even an open reaches a device.
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0) {
    if (errno == ENOENT) return {};
    return {{}, ErrorText(errno)};
  }
  if (S_ISDIR(before.st_mode)) return {{}, "a folder, not a regular file"};
  if (!S_ISREG(before.st_mode)) return {{}, "not a regular file"};
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return {};
    return {{}, ErrorText(errno)};
  }
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) return {{}, ErrorText(errno)};
  if (!S_ISREG(opened.st_mode)) return {{}, "not a regular file"};
  if (static_cast<std::size_t>(opened.st_size) > max_size) return {{}, TooLarge(max_size)};

  FileReading reading;
  std::vector<char> buffer(kReadChunk);
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {{}, ErrorText(errno)};
    if (n == 0) return reading;
    reading.contents.append(buffer.data(), static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (reading.contents.size() > max_size) return {{}, TooLarge(max_size)};
  }
}

std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& file,
                                                  std::string& problem) {
  std::filesystem::path path = file;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
      problem = ErrorText(errno);
      return std::nullopt;
    }
    // A path that is no link stands as the caller named it; the end of a chain is named from
    // its real folder.
    if (!exists || !S_ISLNK(st.st_mode)) return hop == 0 ? path : InRealFolder(path);
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) {
      problem = error.message();
      return std::nullopt;
    }
    if (next.is_absolute()) {
      path = next;
      continue;
    }
    // A relative target counts from the folder that really holds the link: its ".." steps out
    // of that folder, not out of whatever link led to it.
    const std::optional<std::filesystem::path> folder = RealPath(FolderOf(path));
    if (!folder) {
      problem = ErrorText(errno);
      return std::nullopt;
    }
    path = *folder / next;
  }
  problem = ErrorText(ELOOP);
  return std::nullopt;
}

LockedTempFile::LockedTempFile(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  std::string pattern = (folder / TempPrefix(target)).string();
  pattern += kTempLetters;
  pattern += kTempSuffix;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    name_ = pattern;
    const int fd = ::mkostemps(name_.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
    if (fd < 0) return;
    // Another writer's clean-up may take the new file's lock before we do and remove it; the
    // name then no longer names our file and we start again with a new one.
    struct stat own {};
    struct stat named {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 && ::stat(name_.c_str(), &named) == 0 &&
        SameFile(own, named)) {
      fd_ = fd;
      return;
    }
    ::close(fd);
  }
  errno = EEXIST;
}

LockedTempFile::~LockedTempFile() {
  if (fd_ >= 0) ::close(fd_);
}

void LockedTempFile::Remove() const {
  ::unlink(name_.c_str());
}

void RemoveAbandonedTempFiles(const std::filesystem::path& target) {
  const std::string prefix = TempPrefix(target);
  std::error_code error;
  std::filesystem::directory_iterator entries(FolderOf(target), error);
  if (error) return;
  for (const auto& entry : entries) {
    const std::filesystem::path path = entry.path();
    if (!IsTempName(path.filename().string(), prefix)) continue;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // its writer is alive
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && SameFile(opened, named)) ::unlink(path.c_str());
  }
}

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {}

FileReplacement::~FileReplacement() {
  if (temp_ && temp_->Valid() && !replaced_) temp_->Remove();
}

bool FileReplacement::Create() {
  RemoveAbandonedTempFiles(target_);
  temp_ = std::make_unique<LockedTempFile>(target_);
  return temp_->Valid();
}

bool FileReplacement::Flush() const {
  if (!temp_ || !temp_->Valid()) {
    errno = EBADF;
    return false;
  }
  return ::fsync(temp_->Descriptor()) == 0;
}

bool FileReplacement::Replace() {
  if (!temp_ || !temp_->Valid()) {
    errno = EBADF;
    return false;
  }
  // The temporary file's lock is held until after the rename, so no clean-up takes it meanwhile.
  if (::rename(temp_->Name().c_str(), target_.c_str()) != 0) return false;
  replaced_ = true;
  // Make the rename itself durable; the new file is in place either way.
  const int folder_fd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    ::fsync(folder_fd);
    ::close(folder_fd);
  }
  return true;
}

}  // namespace quorvel
