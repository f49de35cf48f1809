#include "platform/win32/registry_store.h"

#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace quorvel {
namespace {

constexpr const char* kSoftwareKey = "Software\\";
constexpr char kKeySeparator = '\\';
// A value that grows between the size query and the read is asked for again, a few times.
constexpr int kReadAttempts = 3;

std::string KeyPath(std::string_view application, std::string_view section) {
  std::string path(kSoftwareKey);
  path.append(application);
  path.push_back(kKeySeparator);
  path.append(section);
  return path;
}

class OpenKey {
 public:
  OpenKey() = default;
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The string of a REG_SZ value without its terminating NULs; nothing for any other outcome.
bool ReadString(HKEY key, const std::string& name, std::string& out) {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return false;
    }
    if (type != REG_SZ) return false;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    DWORD got = size;
    const LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS || type != REG_SZ) return false;
    std::string text(buffer.data(), got);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    out = std::move(text);
    return true;
  }
  return false;
}

}  // namespace

std::string RegistryStore::ReadSetting(std::string_view application, std::string_view section,
                                       std::string_view key, std::string_view default_text) {
  OpenKey k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, KEY_QUERY_VALUE,
                    k.Out()) != ERROR_SUCCESS) {
    return std::string(default_text);
  }
  std::string text;
  if (!ReadString(k.Get(), std::string(key), text)) return std::string(default_text);
  return text;
}

bool RegistryStore::WriteSetting(std::string_view application, std::string_view section,
                                 std::string_view key, std::string_view text) {
  OpenKey k;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, k.Out(),
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::string value(text);
  // The stored size counts the terminating NUL, as REG_SZ requires.
  return RegSetValueExA(k.Get(), std::string(key).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace quorvel
