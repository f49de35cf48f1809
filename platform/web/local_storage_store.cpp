#include "platform/web/local_storage_store.h"

#include <string>

#include "platform/web/web_imports.h"

namespace quorvel {
namespace {

constexpr std::size_t kFirstCapacity = 64;
constexpr int32_t kMissing = -1;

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
    if (length == kMissing) return std::string(default_text);
    // A longer text than the buffer holds: read it again into one that fits.
    if (static_cast<std::size_t>(length) <= text.size()) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    text.resize(static_cast<std::size_t>(length));
  }
}

bool LocalStorageStore::WriteSetting(std::string_view application, std::string_view section,
                                     std::string_view key, std::string_view text) {
  const std::string address = Address(application, section, key);
  return quorvel_store_write(address.data(), static_cast<int32_t>(address.size()), text.data(),
                             static_cast<int32_t>(text.size())) != 0;
}

}  // namespace quorvel
