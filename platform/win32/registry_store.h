// The Windows settings store: HKEY_CURRENT_USER\Software\<application>\<section>, one REG_SZ
// value per key.
#pragma once

#include "settings/store.h"

namespace quorvel {

class RegistryStore final : public SettingsStore {
 public:
  // A key that cannot be opened, a missing value or one that is not a string reads as the
  // default: a hand-edited registry never stops the saver.
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override;
  // False when the registry refuses; the value stored before stays as it was.
  bool WriteSetting(std::string_view application, std::string_view section, std::string_view key,
                    std::string_view text) override;
};

}  // namespace quorvel
