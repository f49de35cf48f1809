// A store held in memory, for the tests.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "settings/store.h"

namespace quorvel {

class MemoryStore final : public SettingsStore {
 public:
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override {
    const auto it = values_.find(Key(application, section, key));
    return it == values_.end() ? std::string(default_text) : it->second;
  }
  bool WriteSetting(std::string_view application, std::string_view section, std::string_view key,
                    std::string_view text) override {
    if (refuse_writes) return false;
    values_[Key(application, section, key)] = std::string(text);
    return true;
  }
  bool Has(std::string_view key) const {
    return values_.count(Key(kApplication, kSection, key)) != 0;
  }
  std::string Get(std::string_view key) const {
    const auto it = values_.find(Key(kApplication, kSection, key));
    return it == values_.end() ? std::string() : it->second;
  }
  std::size_t Size() const { return values_.size(); }

  bool refuse_writes = false;  // a store that cannot be written

 private:
  using Address = std::tuple<std::string, std::string, std::string>;
  static Address Key(std::string_view a, std::string_view s, std::string_view k) {
    return {std::string(a), std::string(s), std::string(k)};
  }
  std::map<Address, std::string> values_;
};

}  // namespace quorvel
