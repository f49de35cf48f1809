// A file written under a temporary name in its target's folder and renamed over the target only
// when complete, so a failed run never leaves a partial file behind.
#pragma once

#include <cstdio>
#include <string>

namespace quorvel {

class StagedFile {
 public:
  explicit StagedFile(std::string target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Opens the temporary file; false when the folder cannot take it.
  bool Open();
  std::FILE* Stream() { return stream_; }
  // Flushes and closes the temporary file; false on any write error.
  bool Finish();
  // Renames the finished temporary file over the target.
  bool Commit();
  const std::string& Target() const { return target_; }

 private:
  std::string target_;
  std::string temp_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
};

}  // namespace quorvel
