// The Linux settings store: one INI file per user, $XDG_CONFIG_HOME/Quorvel/Quorvel.ini.
//
// Keys live as Key=Text lines under [Settings]. Key and section names match in any letter case,
// as INI readers usually do, and blanks around names and texts are ignored when reading. Lines the
// store does not own (other sections, comments, unknown keys) are kept as they stand.
//
// Reading takes only a regular file of at most kMaxFileSize bytes, opened without blocking: a
// FIFO, a device, a folder or an oversized file at the path reads as no settings at all, with
// one line on stderr saying why, so a hostile file can neither hang the saver nor exhaust its
// memory.
//
// Every write rewrites the whole file atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one, so a failure or a kill at any point leaves the
// old file or the new one, never a mix. A settings file that is a symbolic link (as dotfile
// managers keep them) is written through to the link's final target, in the target's folder, and
// the link stays. The temporary file is locked while its writer lives; a later write removes the
// temporary files whose lock it can take, which only a dead writer's can be.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/store.h"

namespace quorvel {

// Where the file lives: $XDG_CONFIG_HOME/Quorvel/Quorvel.ini, or $HOME/.config/Quorvel/Quorvel.ini
// when XDG_CONFIG_HOME is unset, empty or not an absolute path (a relative one is ignored, as
// the base-directory convention asks). nullopt when neither variable gives a folder. The
// arguments are the environment's values (getenv results; null for unset).
std::optional<std::filesystem::path> DefaultIniPath(const char* xdg_config_home, const char* home);

class IniFileStore final : public SettingsStore {
 public:
  static constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

  // The steps that touch the disk, in order; the tests make one of them fail or count them.
  enum class Step { ReadFile, CreateFolder, CreateTemp, WriteTemp, SyncTemp, ReplaceFile };
  // Returns true to make the step fail as if the system had refused it.
  using FaultInjector = std::function<bool(Step)>;

  // An empty path is a user with no place for settings: every key reads as missing and every
  // write is refused.
  explicit IniFileStore(std::filesystem::path file, FaultInjector fault = {});

  // The key's text, or default_text when the key, the section or the file is missing or the file
  // cannot be read. Only application kApplication lives in this file.
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override;

  // Reads and parses the file once; the snapshot answers every read of the load from that.
  std::unique_ptr<SettingsSnapshot> Load() override;

  // Refused, with the file untouched, when the file cannot be read or replaced, when a key or a
  // text could not be read back as written (a line break, a key with '=' or blanks around it), or
  // when the new file would be larger than kMaxFileSize and so could not be read back at all.
  std::optional<StoreFailure> WriteSettings(std::string_view application, std::string_view section,
                                            std::span<const SettingText> values) override;

  const std::filesystem::path& File() const { return file_; }

 private:
  bool Fails(Step step) const { return fault_ && fault_(step); }
  std::optional<StoreFailure> ReplaceFile(const std::filesystem::path& target,
                                          const std::string& contents) const;

  std::filesystem::path file_;
  FaultInjector fault_;
};

}  // namespace quorvel
