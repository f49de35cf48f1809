// A store that lays a run's own values over another store: reading a key given for the run
// returns the run's text, every other read and every write goes to the store beneath. A run's
// options (a command line's -gen-speed 3) are thus seen by the readers, with their conversions
// and clamps, and are never written anywhere.
#pragma once

#include <map>
#include <string>

#include "settings/store.h"

namespace quorvel {

// Key of the Settings section to the text the run gives it.
using SettingOverrides = std::map<std::string, std::string, std::less<>>;

class OverlayStore final : public SettingsStore {
 public:
  OverlayStore(SettingsStore& base, SettingOverrides overrides)
      : base_(base), overrides_(std::move(overrides)) {}

  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override;
  std::optional<StoreFailure> WriteSettings(std::string_view application, std::string_view section,
                                            std::span<const SettingText> values) override;
  // One snapshot of the store beneath, with the run's values laid over it.
  std::unique_ptr<SettingsSnapshot> Load() override;

 private:
  SettingsStore& base_;
  SettingOverrides overrides_;
};

}  // namespace quorvel
