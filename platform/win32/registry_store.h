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
  // All values in one registry transaction, committed at once, so a writer killed or refused
  // part-way leaves every old value. Where the system offers no registry transactions the values
  // are written one after another through one open key, and a refused one puts back the old
  // values written before it; only a writer killed part-way can then leave a mix.
  std::optional<StoreFailure> WriteSettings(std::string_view application, std::string_view section,
                                            std::span<const SettingText> values) override;
};

}  // namespace quorvel
