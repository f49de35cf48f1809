#include "tools/staged_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quorvel {
namespace {

constexpr char kTempSuffix[] = ".tmp.XXXXXX";
constexpr mode_t kNewFileMode = 0666;

}  // namespace

StagedFile::StagedFile(std::string target) : target_(std::move(target)) {}

StagedFile::~StagedFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool StagedFile::Open() {
  std::vector<char> name(target_.begin(), target_.end());
  name.insert(name.end(), std::begin(kTempSuffix), std::end(kTempSuffix));
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  temp_ = name.data();
  // mkstemp makes the file private; the finished file gets the mode any new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, kNewFileMode & ~mask);
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    ::close(fd);
    return false;
  }
  return true;
}

bool StagedFile::Finish() {
  if (stream_ == nullptr) return false;
  const bool ok =
      std::fflush(stream_) == 0 && std::ferror(stream_) == 0 && ::fsync(fileno(stream_)) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  return ok && closed;
}

bool StagedFile::Commit() {
  if (stream_ != nullptr || temp_.empty()) return false;
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

}  // namespace quorvel
