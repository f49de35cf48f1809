/*
 * Answers a read from the run's overrides when they hold the key, and otherwise passes it to the
 * store beneath. Direct reads and snapshots share one look-up, so both give overrides the same
 * precedence. Because writes go straight through, an overridden key still reads as the run's text
 * after it is written.
 */
#include "settings/overlay_store.h"

#include <utility>

namespace quorvel {
namespace {

// Null means no override; one with an empty text still counts and wins over the stored text.
const std::string* Override(const SettingOverrides& overrides, std::string_view application,
                            std::string_view section, std::string_view key) {
  if (application != kApplication || section != kSection) return nullptr;
  const auto it = overrides.find(key);
  return it == overrides.end() ? nullptr : &it->second;
}

class OverlaySnapshot final : public SettingsSnapshot {
 public:
  OverlaySnapshot(std::unique_ptr<SettingsSnapshot> base, const SettingOverrides& overrides)
      : base_(std::move(base)), overrides_(overrides) {}
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override {
    if (const std::string* text = Override(overrides_, application, section, key)) return *text;
    return base_->ReadSetting(application, section, key, default_text);
  }

 private:
  std::unique_ptr<SettingsSnapshot> base_;
  // Refers to the map inside the OverlayStore that made the snapshot, so that store must outlive
  // it.
  const SettingOverrides& overrides_;
};

}  // namespace

std::string OverlayStore::ReadSetting(std::string_view application, std::string_view section,
                                      std::string_view key, std::string_view default_text) {
  if (const std::string* text = Override(overrides_, application, section, key)) return *text;
  return base_.ReadSetting(application, section, key, default_text);
}

std::optional<StoreFailure> OverlayStore::WriteSettings(std::string_view application,
                                                        std::string_view section,
                                                        std::span<const SettingText> values) {
  return base_.WriteSettings(application, section, values);
}

std::unique_ptr<SettingsSnapshot> OverlayStore::Load() {
  return std::make_unique<OverlaySnapshot>(base_.Load(), overrides_);
}

}  // namespace quorvel
