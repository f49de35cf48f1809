// The file operations behind the INI store, each safe against what may sit at a settings path:
// a bounded, non-blocking read of regular files only, the resolution of a chain of symbolic links,
// and temporary files that stay locked while their writer lives.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quorvel {

// What reading a file found: its contents (empty when it does not exist), or why it cannot be
// used (an error text, such as "not a regular file").
struct FileReading {
  std::string contents;
  std::optional<std::string> problem;
};

// Reads the file when it is a regular file of at most max_size bytes. Symbolic links are
// followed; the file is opened without blocking and checked again once open, so a FIFO or a
// device swapped in between is never read.
FileReading ReadRegularFile(const std::filesystem::path& file, std::size_t max_size);

// The file a path finally names once every symbolic link on the way is followed as the kernel
// follows it: a relative target counts from the folder that really holds its link, whatever links
// led to that folder. A missing target is returned too, so a write creates it; nullopt with the
// reason in `problem` when the chain cannot be followed (a loop, an unreadable link).
std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& file,
                                                  std::string& problem);

// A temporary file next to `target`, created, then locked for as long as it stays open; the
// descriptor closes when it goes out of scope.
class LockedTempFile {
 public:
  // Check Valid(); on failure errno says why.
  explicit LockedTempFile(const std::filesystem::path& target);
  LockedTempFile(const LockedTempFile&) = delete;
  LockedTempFile& operator=(const LockedTempFile&) = delete;
  ~LockedTempFile();

  bool Valid() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const std::string& Name() const { return name_; }
  // Removes the file by name (the descriptor stays open and locked until destruction).
  void Remove() const;

 private:
  int fd_ = -1;
  std::string name_;
};

// Removes the temporary files of `target`'s writers that have died: those whose lock can be
// taken. A live writer holds its file's lock from before its name can be seen to past its rename.
void RemoveAbandonedTempFiles(const std::filesystem::path& target);

// The one way Quorvel replaces a file, so that a failure or a kill at any moment leaves the old
// file or the new one, never a mix, and no stray file that lives on: the new contents go into a
// locked temporary file in the target's folder (after the temporary files of dead writers are
// removed), are flushed to disk, and the temporary file is renamed over the target in one step,
// after which the folder is flushed too so that the rename lasts. A replacement that does not get
// that far removes its temporary file when it goes.
class FileReplacement {
 public:
  explicit FileReplacement(std::filesystem::path target);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Creates the temporary file in the target's folder, which must exist; false with errno set.
  bool Create();
  // The temporary file's descriptor, which the caller writes the contents to.
  int Descriptor() const { return temp_ ? temp_->Descriptor() : -1; }
  // Flushes what was written to disk; false with errno set.
  bool Flush() const;
  // Renames the temporary file over the target and flushes the folder; false with errno set and
  // the target as it was.
  bool Replace();

 private:
  std::filesystem::path target_;
  std::unique_ptr<LockedTempFile> temp_;
  bool replaced_ = false;
};

}  // namespace quorvel
