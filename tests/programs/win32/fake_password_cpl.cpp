// A stand-in for the system's password.cpl, for the password test under Wine (which has none):
// VerifyScreenSavePwd appends "verify" to the file named by QUORVEL_CALLS_FILE and returns the
// number held by the file named by QUORVEL_VERDICT_FILE (0 when it cannot be read), so that the
// test decides each verdict, including values whose low 16 bits are zero.
#include <windows.h>

#include <cstdio>

namespace {

constexpr DWORD kPathSize = MAX_PATH;

bool Variable(const char* name, char* out) {
  const DWORD n = GetEnvironmentVariableA(name, out, kPathSize);
  return n > 0 && n < kPathSize;
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND) {
  char path[kPathSize];
  if (Variable("QUORVEL_CALLS_FILE", path)) {
    if (FILE* calls = std::fopen(path, "a")) {
      std::fputs("verify\n", calls);
      std::fclose(calls);
    }
  }
  long verdict = 0;
  if (Variable("QUORVEL_VERDICT_FILE", path)) {
    if (FILE* file = std::fopen(path, "r")) {
      if (std::fscanf(file, "%li", &verdict) != 1) verdict = 0;
      std::fclose(file);
    }
  }
  return static_cast<BOOL>(verdict);
}
