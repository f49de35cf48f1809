// A stand-in for mpr.dll's PwdChangePasswordA, for the password-change test under Wine: it
// appends "change <provider> <parent handle> <reserved> <reserved>" to the file named by
// QUORVEL_CALLS_FILE, the handle as the signed value of the native pointer-wide HWND.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr DWORD kPathSize = MAX_PATH;

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR provider, HWND parent, DWORD reserved1, DWORD reserved2) {
  char path[kPathSize];
  const DWORD n = GetEnvironmentVariableA("QUORVEL_CALLS_FILE", path, kPathSize);
  if (n > 0 && n < kPathSize) {
    if (FILE* calls = std::fopen(path, "a")) {
      std::fprintf(calls, "change %s %lld %lu %lu\n", provider,
                   static_cast<long long>(reinterpret_cast<intptr_t>(parent)), reserved1,
                   reserved2);
      std::fclose(calls);
    }
  }
  return 0;
}
