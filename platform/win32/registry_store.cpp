/*
 * Reads and writes string settings under the current user's registry key. Reading falls back to
 * the caller's default on any failure. Writing first tries a transacted key and, if that cannot be
 * had, opens a plain one and saves the old values for an undo by hand. Either way the values go
 * through the same loop, and a failure is returned as the key's full path with the system's error
 * text.
 */
#include "platform/win32/registry_store.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

#include <ktmw32.h>

namespace quorvel {
namespace {

constexpr const char* kSoftwareKey = "Software\\";
constexpr const char* kUserRoot = "HKEY_CURRENT_USER\\";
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

// Owns one registry key handle and closes it at the end of its scope. Out is meant for an empty
// holder: a key already held would be overwritten and never closed.
class OpenKey {
 public:
  OpenKey() = default;
  ~OpenKey() { Close(); }
  void Close() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A registry transaction of the kernel's transaction manager; not Valid() where the system has
// none to offer.
class Transaction {
 public:
  Transaction() : handle_(CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr)) {}
  ~Transaction() {
    if (Valid()) CloseHandle(handle_);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // CreateTransaction reports failure as INVALID_HANDLE_VALUE, not as null.
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The system's text for an error code, without its line break.
std::string ErrorText(LONG status) {
  char* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence the
  // cast of a pointer's address; LocalFree releases it. IGNORE_INSERTS is needed because no
  // arguments are passed for placeholders in the message.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  // A code the system has no text for becomes its number, such as "error 1234".
  std::string text = length > 0 ? std::string(buffer, length) : std::string("error ");
  if (length == 0) text += std::to_string(status);
  if (buffer != nullptr) LocalFree(buffer);
  // The final full stop goes as well: "Access is denied.\r\n" becomes "Access is denied".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

// The string of a REG_SZ value without its terminating NULs; nothing for any other outcome.
bool ReadString(HKEY key, const std::string& name, std::string& out) {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return false;
    }
    if (type != REG_SZ) return false;
    // The extra byte keeps the buffer from being empty when the value has size zero.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    DWORD got = size;
    const LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS || type != REG_SZ) return false;
    // Built from the byte count, because a stored string need not end in a NUL.
    std::string text(buffer.data(), got);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    out = std::move(text);
    return true;
  }
  // The value outgrew the buffer on every attempt; ReadSetting then returns the default.
  return false;
}

LONG SetString(HKEY key, std::string_view name, const std::string& text) {
  // The stored size counts the terminating NUL, as REG_SZ requires.
  return RegSetValueExA(key, std::string(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

}  // namespace

std::string RegistryStore::ReadSetting(std::string_view application, std::string_view section,
                                       std::string_view key, std::string_view default_text) {
  OpenKey k;
  // Opens without creating, so reading a setting leaves no empty key behind.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, KEY_QUERY_VALUE,
                    k.Out()) != ERROR_SUCCESS) {
    return std::string(default_text);
  }
  std::string text;
  if (!ReadString(k.Get(), std::string(key), text)) return std::string(default_text);
  return text;
}

std::optional<StoreFailure> RegistryStore::WriteSettings(std::string_view application,
                                                         std::string_view section,
                                                         std::span<const SettingText> values) {
  const std::string path = KeyPath(application, section);
  const std::string where = kUserRoot + path;
  // Closing the transaction without a commit rolls back every value written in it.
  const Transaction transaction;
  // Declared after the transaction, so that on an early return the key is closed before the
  // transaction's handle.
  OpenKey k;
  const DWORD options = REG_OPTION_NON_VOLATILE;
  // Starts as a failure, so that a system without transactions and a refused transacted open both
  // take the plain path below.
  LONG status = ERROR_CALL_NOT_IMPLEMENTED;
  if (transaction.Valid()) {
    status =
        RegCreateKeyTransactedA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, options, KEY_SET_VALUE,
                                nullptr, k.Out(), nullptr, transaction.Get(), nullptr);
  }
  const bool transacted = status == ERROR_SUCCESS;
  if (!transacted) {
    // Unlike the transacted open, this one also asks for the right to query, which reading the old
    // values needs.
    status = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, options,
                             KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, k.Out(), nullptr);
  }
  if (status != ERROR_SUCCESS) return StoreFailure{where, ErrorText(status)};
  // Without a transaction the old values are kept aside, to be put back when a later value is
  // refused.
  std::vector<std::optional<std::string>> old_values;
  if (!transacted) {
    for (const SettingText& v : values) {
      std::string text;
      // One entry for each value, in the same order, all read before the first write; the undo
      // below relies on old_values[j] belonging to values[j].
      old_values.push_back(ReadString(k.Get(), std::string(v.key), text)
                               ? std::optional<std::string>(std::move(text))
                               : std::nullopt);
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    status = SetString(k.Get(), values[i].key, values[i].text);
    if (status == ERROR_SUCCESS) continue;
    // Undoes only the writes before the refused one: if the third value fails, i is 2 and values 0
    // and 1 are undone. In a transaction the loop does not run, since returning without a commit
    // discards the writes.
    for (std::size_t j = 0; j < i && !transacted; ++j) {
      if (old_values[j]) {
        // The result is not put into status, which must still hold the error that stopped the
        // writing.
        SetString(k.Get(), values[j].key, *old_values[j]);
      } else {
        RegDeleteValueA(k.Get(), std::string(values[j].key).c_str());
      }
    }
    return StoreFailure{where, ErrorText(status)};
  }
  // The key opened in the transaction is closed before the commit; Close also clears the handle,
  // so the destructor does not close it a second time.
  k.Close();
  if (transacted && CommitTransaction(transaction.Get()) == FALSE) {
    return StoreFailure{where, ErrorText(static_cast<LONG>(GetLastError()))};
  }
  return std::nullopt;
}

}  // namespace quorvel
