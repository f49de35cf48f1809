/*
 * Calls two system functions through libraries loaded on demand; Resolve does the lookup for both,
 * and each library stays loaded until the destructor, because the cached entry points are valid
 * only that long.
 */
#include "platform/win32/password_services.h"

namespace quorvel {

PasswordServices::~PasswordServices() {
  for (LazyEntry* e : {&verify_, &change_}) {
    if (e->library != nullptr) FreeLibrary(e->library);
  }
}

FARPROC PasswordServices::Resolve(LazyEntry& e) {
  if (!e.looked_up) {
    // Set before the attempt, so a missing library or entry point is remembered too and not
    // searched for again.
    e.looked_up = true;
    e.library = LoadLibraryA(e.library_name);
    if (e.library != nullptr) e.entry = GetProcAddress(e.library, e.entry_name);
  }
  return e.entry;
}

std::optional<int32_t> PasswordServices::VerifyScreenSavePwd(HWND window) {
  FARPROC entry = Resolve(verify_);
  if (entry == nullptr) return std::nullopt;
  const auto verify = reinterpret_cast<VerifyFn>(reinterpret_cast<void*>(entry));
  return static_cast<int32_t>(verify(window));
}

bool PasswordServices::PwdChangePasswordA(const char* provider, HWND parent) {
  FARPROC entry = Resolve(change_);
  if (entry == nullptr) return false;
  const auto change = reinterpret_cast<ChangeFn>(reinterpret_cast<void*>(entry));
  change(provider, parent, 0, 0);
  return true;
}

}  // namespace quorvel
