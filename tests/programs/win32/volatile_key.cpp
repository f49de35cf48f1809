// For the save-failure test under Wine: makes HKEY_CURRENT_USER\Software\Quorvel a volatile key,
// under which the registry refuses the saver's lasting Settings key, prints "ready" and stays
// alive (so the key does too) until it is ended.
#include <windows.h>

#include <cstdio>

int main() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Quorvel");
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quorvel", 0, nullptr, REG_OPTION_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    std::puts("cannot create the volatile key");
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
