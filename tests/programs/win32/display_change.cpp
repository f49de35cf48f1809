// Tells every top-level window that the monitors have changed, as Windows does when a monitor is
// plugged in, unplugged or given another mode: a broadcast WM_DISPLAYCHANGE with the primary
// monitor's size and depth. Wine changes its list of monitors when the X server's do, but sends
// no such message itself; the hot-plug test sends it after each change. First it prints the
// monitors as the system lists them, "LEFT,TOP,RIGHT,BOTTOM" a line, so that the test sees
// when the system has taken the change in. With the argument "--list" it only prints them, as
// under Wine, which tells no program.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr UINT kTimeoutMs = 5000;

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoA(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    std::printf("%ld,%ld,%ld,%ld\n", r.left, r.top, r.right, r.bottom);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  EnumDisplayMonitors(nullptr, nullptr, &PrintMonitor, 0);
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "--list") == 0) return 0;
  HDC screen = GetDC(nullptr);
  const int depth = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  DWORD_PTR result = 0;
  const LRESULT sent =
      SendMessageTimeoutA(HWND_BROADCAST, WM_DISPLAYCHANGE, static_cast<WPARAM>(depth), size,
                          SMTO_ABORTIFHUNG, kTimeoutMs, &result);
  return sent != 0 ? 0 : 1;
}
