/*
 * Builds two conveniences on the store's virtual calls: a snapshot that forwards each read, and a
 * one-key write sent as a list of one.
 */
#include "settings/store.h"

namespace quorvel {
namespace {

// Reads straight through to the store, one key at a time.
class LiveSnapshot final : public SettingsSnapshot {
 public:
  explicit LiveSnapshot(SettingsStore& store) : store_(store) {}
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override {
    return store_.ReadSetting(application, section, key, default_text);
  }

 private:
  // Borrowed, not owned: the store must outlive the snapshot.
  SettingsStore& store_;
};

}  // namespace

std::unique_ptr<SettingsSnapshot> SettingsStore::Load() {
  return std::make_unique<LiveSnapshot>(*this);
}

bool SettingsStore::WriteSetting(std::string_view application, std::string_view section,
                                 std::string_view key, std::string_view text) {
  const SettingText value{key, std::string(text)};
  // An empty result means stored, so it becomes true; a failure's reason is dropped here.
  return !WriteSettings(application, section, std::span(&value, 1)).has_value();
}

}  // namespace quorvel
