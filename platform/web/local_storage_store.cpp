/*
 * Reads and writes settings through the page's imported functions, which get raw addresses and
 * lengths in the module's memory. A read repeats with a larger buffer until the text fits; a write
 * hands over all entries in one call, so that they succeed or fail together. Both build their item
 * names with Address.
 */
#include "platform/web/local_storage_store.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/web/web_imports.h"

namespace quorvel {
namespace {

constexpr std::size_t kFirstCapacity = 64;
constexpr int32_t kMissing = -1;
constexpr std::size_t kWordsPerEntry = 4;
constexpr std::string_view kWhere = "this browser's local storage";
constexpr std::string_view kRefused =
    "the browser refused to store them (its storage may be full or switched off for this page)";

std::string Address(std::string_view application, std::string_view section, std::string_view key) {
  std::string address(application);
  address += '/';
  address += section;
  address += '/';
  address += key;
  return address;
}

}  // namespace

std::string LocalStorageStore::ReadSetting(std::string_view application, std::string_view section,
                                           std::string_view key, std::string_view default_text) {
  const std::string address = Address(application, section, key);
  std::string text(kFirstCapacity, '\0');
  for (;;) {
    const int32_t length = quorvel_store_read(address.data(), static_cast<int32_t>(address.size()),
                                              text.data(), static_cast<int32_t>(text.size()));
    // Tested before the cast below, which would turn -1 into a huge size. A length of 0 is a
    // stored empty text and is returned, not the default.
    if (length == kMissing) return std::string(default_text);
    // A longer text than the buffer holds: read it again into one that fits.
    if (static_cast<std::size_t>(length) <= text.size()) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    // A text of 100 bytes does not fit the first 64, so the second call gets room for 100; had it
    // grown meanwhile, the loop goes round again.
    text.resize(static_cast<std::size_t>(length));
  }
}

std::optional<StoreFailure> LocalStorageStore::WriteSettings(std::string_view application,
                                                             std::string_view section,
                                                             std::span<const SettingText> values) {
  std::vector<std::string> addresses;
  // Needed for correctness: a reallocation would move the strings, and short ones hold their
  // characters inside themselves, so addresses already in entries would dangle.
  addresses.reserve(values.size());
  std::vector<int32_t> entries;
  entries.reserve(values.size() * kWordsPerEntry);
  for (const SettingText& v : values) {
    addresses.push_back(Address(application, section, v.key));
    // Four words per entry: key address, key length, text address, text length.
    entries.push_back(static_cast<int32_t>(reinterpret_cast<uintptr_t>(addresses.back().data())));
    entries.push_back(static_cast<int32_t>(addresses.back().size()));
    entries.push_back(static_cast<int32_t>(reinterpret_cast<uintptr_t>(v.text.data())));
    entries.push_back(static_cast<int32_t>(v.text.size()));
  }
  if (quorvel_store_write_all(entries.data(), static_cast<int32_t>(values.size())) != 0) {
    return std::nullopt;
  }
  return StoreFailure{std::string(kWhere), std::string(kRefused)};
}

}  // namespace quorvel
