// The per-user settings store: text values addressed by application, section and key.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

constexpr std::string_view kApplication = "Quorvel";
constexpr std::string_view kSection = "Settings";

// One key and the text to store under it.
struct SettingText {
  std::string_view key;
  std::string text;
};

// Why a write was refused: where the store tried to write (a file, a registry key) and the
// system's reason, both for a message the user can act on.
struct StoreFailure {
  std::string where;
  std::string reason;
};

// The reads of one load. Every read answers from one reading of the store, so the keys of a load
// come from one state of it and a store kept in a file reads and parses that file once.
class SettingsSnapshot {
 public:
  virtual ~SettingsSnapshot() = default;
  // The stored text of the key, or default_text when the key is missing.
  virtual std::string ReadSetting(std::string_view application, std::string_view section,
                                  std::string_view key, std::string_view default_text) = 0;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text of the key, or default_text when the key is missing.
  virtual std::string ReadSetting(std::string_view application, std::string_view section,
                                  std::string_view key, std::string_view default_text) = 0;

  // Stores every key of the list as one unit: afterwards the store holds all of the new texts,
  // or, when it refused (the result says why), exactly what it held before.
  virtual std::optional<StoreFailure> WriteSettings(std::string_view application,
                                                    std::string_view section,
                                                    std::span<const SettingText> values) = 0;

  // A snapshot for the reads of one load. The default reads through to ReadSetting, for stores
  // whose single reads are cheap and consistent on their own.
  virtual std::unique_ptr<SettingsSnapshot> Load();

  // Creates or replaces one key; false when the store refused, in which case nothing stored
  // before is lost.
  bool WriteSetting(std::string_view application, std::string_view section, std::string_view key,
                    std::string_view text);
};

}  // namespace quorvel
