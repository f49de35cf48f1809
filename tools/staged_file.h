// A file written under a temporary name in its target's folder and renamed over the target only
// when complete (FileReplacement: locked while written, flushed to disk, renamed in one step), so
// a failed or killed run never leaves a partial file behind. Only a regular file, or no file at
// all, is ever replaced: a device, a FIFO, a link or a folder at the target is refused.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "settings/settings_file.h"

namespace quorvel {

class StagedFile {
 public:
  explicit StagedFile(std::string target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Opens the temporary file; on failure, why: what stands at the target instead of a regular
  // file, or why the folder cannot take the temporary file.
  std::optional<std::string> Open();
  std::FILE* Stream() { return stream_; }
  // Flushes and closes the temporary file; false on any write error.
  bool Finish();
  // Renames the finished temporary file over the target; on failure, why, and the target is as
  // it was. When revertible, the file it replaces keeps a second name (TARGET.old.XXXXXX) until the
  // StagedFile goes, so that Revert can put it back.
  std::optional<std::string> Commit(bool revertible);
  // Undoes a revertible Commit: the earlier file, or none, is at the target again.
  void Revert();
  const std::string& Target() const { return target_; }

 private:
  // Gives the file at the target its second name; on failure, why.
  std::optional<std::string> KeepEarlier();

  std::string target_;
  FileReplacement replacement_;
  bool opened_ = false;
  std::string earlier_;  // the replaced file's second name, while one is kept
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
};

}  // namespace quorvel
