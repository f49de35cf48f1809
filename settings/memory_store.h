// A store held in memory: the tests' store, and the empty one whose defaults an xscreensaver run
// lays its command line over.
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
    ++reads;
    const auto it = values_.find(Key(application, section, key));
    return it == values_.end() ? std::string(default_text) : it->second;
  }
  std::optional<StoreFailure> WriteSettings(std::string_view application, std::string_view section,
                                            std::span<const SettingText> values) override {
    if (refuse_writes) return StoreFailure{"memory", "writes refused"};
    for (const SettingText& v : values) values_[Key(application, section, v.key)] = v.text;
    ++batches;
    return std::nullopt;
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
  int batches = 0;             // writes accepted, each one unit however many keys it held
  int reads = 0;

 private:
  using Address = std::tuple<std::string, std::string, std::string>;
  static Address Key(std::string_view a, std::string_view s, std::string_view k) {
    return {std::string(a), std::string(s), std::string(k)};
  }
  std::map<Address, std::string> values_;
};

}  // namespace quorvel
