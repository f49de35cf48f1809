// The per-user settings store: text values addressed by application, section and key.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

constexpr std::string_view kApplication = "Quorvel";
constexpr std::string_view kSection = "Settings";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text of the key, or default_text when the key is missing.
  virtual std::string ReadSetting(std::string_view application, std::string_view section,
                                  std::string_view key, std::string_view default_text) = 0;
  // Creates or replaces the key; false when the store refused, in which case nothing stored
  // before is lost.
  virtual bool WriteSetting(std::string_view application, std::string_view section,
                            std::string_view key, std::string_view text) = 0;
};

}  // namespace quorvel
