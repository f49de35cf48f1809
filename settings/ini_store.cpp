/*
 * Keeps settings in an INI file, read as a whole and rewritten as a whole. Load turns one reading
 * into a snapshot that answers lookups from its parsed lines, and a single ReadSetting goes
 * through a snapshot of its own. WriteSettings checks the whole batch, follows links to the real
 * file, edits a freshly read document in memory and hands the resulting text to ReplaceFile, which
 * carries it through a temporary file to the target. Read problems end in default texts, while
 * write problems come back to the caller as a StoreFailure.
 */
#include "settings/ini_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "settings/ini_document.h"
#include "settings/printable_text.h"
#include "settings/settings_file.h"

namespace quorvel {
namespace {

constexpr std::string_view kFolderName = "Quorvel";
constexpr std::string_view kFileName = "Quorvel.ini";
constexpr std::string_view kHomeConfigFolder = ".config";
// The mode stat reports also carries the file type: a regular file's 0100644 masked with 07777
// leaves 0644.
constexpr mode_t kPermissionBits = 07777;
constexpr int kInjectedError = EIO;
constexpr std::size_t kBytesPerMiB = std::size_t{1} << 20;

bool HasText(const char* value) {
  return value != nullptr && value[0] != '\0';
}

// Returns false with errno set, which the caller turns into the reason. One write may take only
// part of the data: of 10 bytes with 6 taken, p moves on by 6 and the loop goes round again for
// the last 4.
bool WriteAll(int fd, const std::string& contents) {
  const char* p = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    // A signal that arrives before any byte is written is no failure, so the same range is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write that takes nothing sets no errno and would keep the loop turning, so it is reported
    // as a full disk.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

StoreFailure Failure(const std::filesystem::path& where, std::string reason) {
  return {where.string(), std::move(reason)};
}

// The file as the user named it and, for a link, the file it leads to, which is written.
StoreFailure Failure(const std::filesystem::path& file, const std::filesystem::path& target,
                     std::string reason) {
  if (file == target) return Failure(file, std::move(reason));
  return {file.string() + " (a link to " + target.string() + ")", std::move(reason)};
}

std::string Reason(std::string_view what, int error) {
  std::string reason(what);
  reason += ": ";
  reason += std::strerror(error);
  return reason;
}

std::string TooLargeToReadBack() {
  // The message divides in whole numbers, so a limit of one and a half MiB would be announced as
  // 1; this stops the build instead.
  static_assert(IniFileStore::kMaxFileSize % kBytesPerMiB == 0);
  return "the file would grow larger than " +
         std::to_string(IniFileStore::kMaxFileSize / kBytesPerMiB) + " MiB, more than is read back";
}

// The settings of one reading of the file.
class DocumentSnapshot final : public SettingsSnapshot {
 public:
  // The document holds its lines as strings of its own, so the snapshot outlives the buffer it was
  // parsed from, which Load drops on return.
  explicit DocumentSnapshot(std::string_view contents) : document_(contents) {}
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override {
    if (application != kApplication) return std::string(default_text);
    return document_.Find(section, key).value_or(std::string(default_text));
  }

 private:
  IniDocument document_;
};

}  // namespace

std::optional<std::filesystem::path> DefaultIniPath(const char* xdg_config_home, const char* home) {
  std::filesystem::path base;
  // A relative XDG_CONFIG_HOME such as "conf" falls through to HOME, where /home/u gives
  // /home/u/.config/Quorvel/Quorvel.ini.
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
  // Each call reads the file again, so two calls may see different versions of it; keys that must
  // agree belong to one Load.
  return Load()->ReadSetting(application, section, key, default_text);
}

std::unique_ptr<SettingsSnapshot> IniFileStore::Load() {
  // Having no place for settings is not a read error, so nothing is printed here.
  if (file_.empty()) return std::make_unique<DocumentSnapshot>("");
  FileReading reading = Fails(Step::ReadFile) ? FileReading{{}, std::strerror(kInjectedError)}
                                              : ReadRegularFile(file_, kMaxFileSize);
  if (reading.problem) {
    // A file that cannot be read reads like a missing one: the saver runs on its defaults.
    std::fprintf(stderr, "quorvel: settings file %s: %s; using the default settings\n",
                 PrintableText(file_.native()).c_str(), reading.problem->c_str());
    reading.contents.clear();
  }
  return std::make_unique<DocumentSnapshot>(reading.contents);
}

std::optional<StoreFailure> IniFileStore::WriteSettings(std::string_view application,
                                                        std::string_view section,
                                                        std::span<const SettingText> values) {
  if (file_.empty()) {
    return StoreFailure{"the settings file",
                        "neither XDG_CONFIG_HOME nor HOME names a folder for it"};
  }
  if (application != kApplication) return Failure(file_, "not this program's settings");
  // The section and every entry are checked before the file is touched, so one unfit key or text
  // refuses the whole batch and no part of it is stored.
  bool storable = IniDocument::IsStorableName(section);
  for (const SettingText& v : values) {
    storable =
        storable && IniDocument::IsStorableName(v.key) && IniDocument::IsStorableText(v.text);
  }
  if (!storable) return Failure(file_, "a key or a text that the file cannot hold");

  std::string problem;
  const std::optional<std::filesystem::path> target = ResolveLinks(file_, problem);
  if (!target) return Failure(file_, problem);
  // A file whose contents cannot be seen is never replaced: the lines it holds would be lost.
  const FileReading reading = ReadRegularFile(*target, kMaxFileSize);
  if (reading.problem) return Failure(file_, *target, *reading.problem);
  IniDocument document(reading.contents);
  // Entries are applied in order, so when a key appears twice the later text replaces the earlier
  // one.
  for (const SettingText& v : values) document.Set(section, v.key, v.text);
  const std::string contents = document.Contents();
  // A file past the read limit would read back as no settings at all, and refuse every later
  // write: such a save is refused before anything is written.
  if (contents.size() > kMaxFileSize) return Failure(file_, *target, TooLargeToReadBack());
  std::optional<StoreFailure> failure = ReplaceFile(*target, contents);
  // ReplaceFile knows only the target, so its reason is kept and the place is named again with the
  // path the user knows.
  if (failure) failure = Failure(file_, *target, std::move(failure->reason));
  return failure;
}

std::optional<StoreFailure> IniFileStore::ReplaceFile(const std::filesystem::path& target,
                                                      const std::string& contents) const {
  const std::filesystem::path folder = target.parent_path();
  std::error_code error;
  // A bare file name has an empty parent path and needs no folder; error then stays clear and the
  // next check passes. Folders that already exist are no error either.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return Failure(target, Reason("cannot create its folder", error.value()));
  if (Fails(Step::CreateFolder)) {
    return Failure(target, Reason("cannot create its folder", kInjectedError));
  }

  if (Fails(Step::CreateTemp)) {
    return Failure(target, Reason("cannot create a temporary file", kInjectedError));
  }
  // Every failure from here on leaves the old file untouched and the temporary file removed.
  FileReplacement replacement(target);
  if (!replacement.Create())
    return Failure(target, Reason("cannot create a temporary file", errno));
  struct stat old_file {};
  // On a first save there is no old file, stat fails, and the temporary file's own permissions
  // stay.
  if (::stat(target.c_str(), &old_file) == 0) {
    // Keep the permissions the user gave the file; mkstemp's own are owner-only.
    ::fchmod(replacement.Descriptor(), old_file.st_mode & kPermissionBits);
  }
  if (!WriteAll(replacement.Descriptor(), contents))
    return Failure(target, Reason("cannot write", errno));
  // The injected failure comes after the real write, so the temporary file exists by then and its
  // removal is exercised too.
  if (Fails(Step::WriteTemp)) return Failure(target, Reason("cannot write", kInjectedError));
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // a file whose contents never arrived.
  if (!replacement.Flush()) return Failure(target, Reason("cannot flush to disk", errno));
  if (Fails(Step::SyncTemp)) return Failure(target, Reason("cannot flush to disk", kInjectedError));
  // Unlike the write and flush checks, this one stands before the real step, because once the
  // rename is done the old file can no longer be kept.
  if (Fails(Step::ReplaceFile)) {
    return Failure(target, Reason("cannot replace the file", kInjectedError));
  }
  if (!replacement.Replace()) return Failure(target, Reason("cannot replace the file", errno));
  return std::nullopt;
}

}  // namespace quorvel
