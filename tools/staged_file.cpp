#include "tools/staged_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quorvel {
namespace {

constexpr char kEarlierSuffix[] = ".old.XXXXXX";
constexpr mode_t kNewFileMode = 0666;
constexpr int kNameAttempts = 8;

// What stands at the path when it is something a write must not replace.
std::optional<std::string> NotReplaceable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::strerror(errno);
  }
  if (S_ISREG(st.st_mode)) return std::nullopt;
  if (S_ISLNK(st.st_mode)) return "a symbolic link, not a regular file";
  if (S_ISDIR(st.st_mode)) return "a folder, not a regular file";
  if (S_ISFIFO(st.st_mode)) return "a FIFO, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device, not a regular file";
  return "not a regular file";
}

// A fresh name of the pattern's form (its last six letters XXXXXX), free at the time of the call.
std::optional<std::string> FreeName(std::string pattern) {
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::nullopt;
  ::close(fd);
  ::unlink(name.data());
  return std::string(name.data());
}

}  // namespace

StagedFile::StagedFile(std::string target) : target_(std::move(target)), replacement_(target_) {}

StagedFile::~StagedFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!earlier_.empty()) ::unlink(earlier_.c_str());
}

std::optional<std::string> StagedFile::Open() {
  if (auto refusal = NotReplaceable(target_)) return refusal;
  if (!replacement_.Create()) return std::strerror(errno);
  opened_ = true;
  // The temporary file is private; the finished file gets the mode any new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(replacement_.Descriptor(), kNewFileMode & ~mask);
  // The stream has a descriptor of its own; the replacement's keeps the file and its lock.
  const int fd = ::dup(replacement_.Descriptor());
  if (fd < 0) return std::strerror(errno);
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    const int error = errno;
    ::close(fd);
    return std::strerror(error);
  }
  return std::nullopt;
}

bool StagedFile::Finish() {
  if (stream_ == nullptr) return false;
  const bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  return ok && closed && replacement_.Flush();
}

std::optional<std::string> StagedFile::Commit(bool revertible) {
  if (stream_ != nullptr || !opened_) return "not written";
  // Checked again: something else may have taken the target's name since Open.
  if (auto refusal = NotReplaceable(target_)) return refusal;
  if (revertible) {
    if (auto problem = KeepEarlier()) return problem;
  }
  if (!replacement_.Replace()) {
    const int error = errno;
    if (!earlier_.empty()) ::unlink(earlier_.c_str());
    earlier_.clear();
    return std::strerror(error);
  }
  committed_ = true;
  return std::nullopt;
}

std::optional<std::string> StagedFile::KeepEarlier() {
  struct stat st {};
  if (::lstat(target_.c_str(), &st) != 0) return std::nullopt;  // nothing to keep
  // A second name for the earlier file, so the rename in Commit still replaces it in one step.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::optional<std::string> name = FreeName(target_ + kEarlierSuffix);
    if (!name) break;
    if (::link(target_.c_str(), name->c_str()) == 0) {
      earlier_ = *name;
      return std::nullopt;
    }
    if (errno == ENOENT) return std::nullopt;  // gone meanwhile: nothing to keep
    if (errno != EEXIST) break;
  }
  return std::string("cannot keep the earlier file: ") + std::strerror(errno);
}

void StagedFile::Revert() {
  if (!committed_) return;
  if (earlier_.empty()) {
    ::unlink(target_.c_str());
  } else {
    // Should the rename fail, the earlier file at least stays under its second name.
    std::rename(earlier_.c_str(), target_.c_str());
    earlier_.clear();
  }
  opened_ = false;
  committed_ = false;
}

}  // namespace quorvel
