// The Linux settings store: one INI file per user, $XDG_CONFIG_HOME/Quorvel/Quorvel.ini.
//
// Keys live as Key=Text lines under [Settings]. Key and section names match in any letter case,
// as INI readers usually do, and blanks around names and texts are ignored when reading. Every
// write rewrites the whole file atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one, so a failure at any point (a full disk, a
// read-only folder) leaves the old file exactly as it was. Lines the store does not own (other
// sections, comments, unknown keys) are kept as they stand.
#pragma once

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
  // The steps of a write, in order; the tests make one of them fail.
  enum class WriteStep { CreateFolder, CreateTemp, WriteTemp, SyncTemp, ReplaceFile };
  // Returns true to make the step fail as if the system had refused it.
  using FaultInjector = std::function<bool(WriteStep)>;

  // An empty path is a user with no place for settings: every key reads as missing and every
  // write is refused.
  explicit IniFileStore(std::filesystem::path file, FaultInjector fault = {});

  // The key's text, or default_text when the key, the section or the file is missing or the file
  // cannot be read. Only application kApplication lives in this file.
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override;

  // False, with the file untouched, when the file cannot be read or replaced, or when the key or
  // the text could not be read back as written (a line break, a key with '=' or blanks around it).
  bool WriteSetting(std::string_view application, std::string_view section, std::string_view key,
                    std::string_view text) override;

  const std::filesystem::path& File() const { return file_; }

 private:
  bool Fails(WriteStep step) const { return fault_ && fault_(step); }
  bool ReplaceFile(const std::string& contents) const;

  std::filesystem::path file_;
  FaultInjector fault_;
};

}  // namespace quorvel
