// The system's screen-saver password services, loaded when first needed: VerifyScreenSavePwd of
// password.cpl and PwdChangePasswordA of mpr.dll. Where a library or its entry point is missing
// (every NT-family system lacks password.cpl), the call reports that it is missing and the core
// decides what follows.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win32/windows_api.h"

namespace quorvel {

class PasswordServices {
 public:
  PasswordServices() = default;
  ~PasswordServices();
  PasswordServices(const PasswordServices&) = delete;
  PasswordServices& operator=(const PasswordServices&) = delete;

  // The raw BOOL of VerifyScreenSavePwd, or nothing when the service is missing.
  std::optional<int32_t> VerifyScreenSavePwd(HWND window);
  // False when PwdChangePasswordA is missing; its own result is not read.
  bool PwdChangePasswordA(const char* provider, HWND parent);

 private:
  using VerifyFn = BOOL(WINAPI*)(HWND);
  using ChangeFn = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);

  // One library and one entry point, looked up on the first call only.
  struct LazyEntry {
    const char* library_name;
    const char* entry_name;
    bool looked_up = false;
    HMODULE library = nullptr;
    FARPROC entry = nullptr;
  };
  static FARPROC Resolve(LazyEntry& entry);

  LazyEntry verify_{"password.cpl", "VerifyScreenSavePwd"};
  LazyEntry change_{"mpr.dll", "PwdChangePasswordA"};
};

}  // namespace quorvel
