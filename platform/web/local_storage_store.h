// The settings store of the web saver: the browser's localStorage, one item per key, addressed
// "Quorvel/Settings/GenSpeed". The texts are those of every other store, so the same readers
// convert and clamp them.
#pragma once

#include "settings/store.h"

namespace quorvel {

class LocalStorageStore final : public SettingsStore {
 public:
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override;
  // All keys or none: when the browser refuses (storage full or switched off) what was stored
  // stays as it was.
  std::optional<StoreFailure> WriteSettings(std::string_view application, std::string_view section,
                                            std::span<const SettingText> values) override;
};

}  // namespace quorvel
