#include "settings/ini_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "settings/ini_document.h"

namespace quorvel {
namespace {

constexpr std::string_view kFolderName = "Quorvel";
constexpr std::string_view kFileName = "Quorvel.ini";
constexpr std::string_view kHomeConfigFolder = ".config";
constexpr std::string_view kTempSuffix = ".XXXXXX";  // mkstemp fills in the six letters
constexpr std::size_t kReadChunk = 4096;
constexpr mode_t kPermissionBits = 07777;
constexpr std::string_view kForbiddenInText = "\r\n";
constexpr std::string_view kForbiddenInKey = "\r\n=[];#";
constexpr std::string_view kBlanks = " \t";

bool HasText(const char* value) {
  return value != nullptr && value[0] != '\0';
}

// Closes the descriptor when it goes out of scope, whatever path leaves the function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now and reports whether the close succeeded: a failed close can mean lost data.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// The whole file; an empty text when it does not exist; nullopt when it exists but cannot be
// read, so that a write never replaces a file whose contents it could not see.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  std::string contents;
  std::vector<char> buffer(kReadChunk);
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return contents;
    contents.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

bool WriteAll(int fd, const std::string& contents) {
  const char* p = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool HasAny(std::string_view text, std::string_view forbidden) {
  return text.find_first_of(forbidden) != std::string_view::npos;
}

// A key the file could not hand back unchanged: empty, blanks around it, or characters that mean
// something else on an INI line.
bool IsStorableKey(std::string_view key) {
  return !key.empty() && !HasAny(key, kForbiddenInKey) &&
         kBlanks.find(key.front()) == std::string_view::npos &&
         kBlanks.find(key.back()) == std::string_view::npos;
}

bool IsStorableText(std::string_view text) {
  return !HasAny(text, kForbiddenInText) &&
         (text.empty() || (kBlanks.find(text.front()) == std::string_view::npos &&
                           kBlanks.find(text.back()) == std::string_view::npos));
}

}  // namespace

std::optional<std::filesystem::path> DefaultIniPath(const char* xdg_config_home, const char* home) {
  std::filesystem::path base;
  if (HasText(xdg_config_home) && std::filesystem::path(xdg_config_home).is_absolute()) {
    base = xdg_config_home;
  } else if (HasText(home)) {
    base = std::filesystem::path(home) / kHomeConfigFolder;
  } else {
    return std::nullopt;
  }
  return base / kFolderName / kFileName;
}

IniFileStore::IniFileStore(std::filesystem::path file, FaultInjector fault)
    : file_(std::move(file)), fault_(std::move(fault)) {}

std::string IniFileStore::ReadSetting(std::string_view application, std::string_view section,
                                      std::string_view key, std::string_view default_text) {
  if (file_.empty() || application != kApplication) return std::string(default_text);
  // An unreadable file reads like a missing one: the saver runs on its defaults.
  const std::optional<std::string> contents = ReadWholeFile(file_);
  if (!contents) return std::string(default_text);
  return IniDocument(*contents).Find(section, key).value_or(std::string(default_text));
}

bool IniFileStore::WriteSetting(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view text) {
  if (file_.empty() || application != kApplication) return false;
  if (!IsStorableKey(key) || !IsStorableKey(section) || !IsStorableText(text)) return false;
  const std::optional<std::string> contents = ReadWholeFile(file_);
  if (!contents) return false;
  IniDocument document(*contents);
  document.Set(section, key, text);
  return ReplaceFile(document.Contents());
}

bool IniFileStore::ReplaceFile(const std::string& contents) const {
  const std::filesystem::path folder = file_.parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error || Fails(WriteStep::CreateFolder)) return false;

  // The temporary file sits in the same folder, so the rename below stays on one file system
  // and replaces the old file in one step.
  // Built by appending: GCC 12 at -O3 reports a false -Wrestrict overlap for `"." + string`.
  std::string hidden_name = ".";
  hidden_name += file_.filename().string();
  std::string temp_name = (folder / hidden_name).string();
  temp_name += kTempSuffix;
  if (Fails(WriteStep::CreateTemp)) return false;
  FileDescriptor fd(::mkstemp(temp_name.data()));
  if (fd.Get() < 0) return false;

  // From here on every failure removes the temporary file; the old file was never touched.
  const auto give_up = [&temp_name] {
    ::unlink(temp_name.c_str());
    return false;
  };
  struct stat old_file {};
  if (::stat(file_.c_str(), &old_file) == 0) {
    // Keep the permissions the user gave the file; mkstemp's own are owner-only.
    ::fchmod(fd.Get(), old_file.st_mode & kPermissionBits);
  }
  if (!WriteAll(fd.Get(), contents) || Fails(WriteStep::WriteTemp)) return give_up();
  if (::fsync(fd.Get()) != 0 || Fails(WriteStep::SyncTemp)) return give_up();
  if (!fd.Close()) return give_up();
  if (Fails(WriteStep::ReplaceFile) || ::rename(temp_name.c_str(), file_.c_str()) != 0) {
    return give_up();
  }
  // Make the rename itself durable; the new file is in place either way.
  FileDescriptor folder_fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC));
  if (folder_fd.Get() >= 0) ::fsync(folder_fd.Get());
  return true;
}

}  // namespace quorvel
