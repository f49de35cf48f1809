#include "settings/overlay_store.h"

namespace quorvel {

std::string OverlayStore::ReadSetting(std::string_view application, std::string_view section,
                                      std::string_view key, std::string_view default_text) {
  if (application == kApplication && section == kSection) {
    const auto it = overrides_.find(key);
    if (it != overrides_.end()) return it->second;
  }
  return base_.ReadSetting(application, section, key, default_text);
}

bool OverlayStore::WriteSetting(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view text) {
  return base_.WriteSetting(application, section, key, text);
}

}  // namespace quorvel
