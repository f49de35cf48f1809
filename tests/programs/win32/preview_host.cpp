// A stand-in for the system's screen-saver settings page, for the preview test under Wine: it
// opens a window with a 152 x 112 preview area, starts `quorvel.scr /p <area handle>` the way the
// system does, and reports on standard output what the saver made of the area:
//   area <x>,<y>           the area's top-left corner on the screen
//   child <w>x<h> parent <0|1>   the saver's window inside the area, and whether the area is its
//   parent exit <code>            the saver's exit status after the host has sent it WM_CLOSE
// Once the file named by its second argument exists (so that the test can look at the screen
// first) it sends the saver's window WM_CLOSE, as the system does, or with "destroy" as its third
// argument destroys its own window instead, taking the embedded window with it. With "resize" it
// first makes the area 240 x 180 and reports when the saver's window has followed:
//   resized <w>x<h>        the saver's window once it has the area's new size (or the time ran out)
// and waits for a second go file (the first one's name with ".2" added) before it closes.
// Usage: quorvel-preview-host <quorvel.scr> <go file> [close|destroy|resize]. Exit status 0 when
// the child had the area's size and the saver ended with 0. `quorvel-preview-host --desktop` only
// prints the desktop window's handle, as a host would pass it, for a test that offers the saver
// the desktop as its preview parent.
//
// A Windows program by nature, so it talks to the Win32 API directly.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kAreaWidth = 152;
constexpr int kAreaHeight = 112;
constexpr int kAreaMargin = 16;
constexpr int kResizedWidth = 240;
constexpr int kResizedHeight = 180;
constexpr int kHostLeft = 40;
constexpr int kHostTop = 40;
constexpr std::size_t kCommandExtra = 32;  // the quotes, " /p " and the handle's digits
constexpr DWORD kChildWaitMs = 30000;
constexpr DWORD kGoWaitMs = 120000;
constexpr DWORD kExitWaitMs = 15000;
constexpr DWORD kPollMs = 20;
constexpr const char* kHostClass = "QuorvelPreviewHost";
constexpr const char* kAreaClass = "QuorvelPreviewArea";
constexpr const char* kHostTitle = "Quorvel Preview Host";

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wparam, lparam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Pumps messages (the embedding sends some to this thread) until done() or the time is up.
template <typename Done>
bool PumpUntil(DWORD limit_ms, Done done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > limit_ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    Pump();
  }
  return true;
}

void Register(HINSTANCE instance, const char* name, int brush) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--desktop") == 0) {
    std::printf("%u\n", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetDesktopWindow())));
    return 0;
  }
  const bool destroy = argc == 4 && std::strcmp(argv[3], "destroy") == 0;
  const bool resize = argc == 4 && std::strcmp(argv[3], "resize") == 0;
  if (argc < 3 || argc > 4 ||
      (argc == 4 && !destroy && !resize && std::strcmp(argv[3], "close") != 0)) {
    std::fprintf(stderr,
                 "usage: quorvel-preview-host <quorvel.scr> <go file> [close|destroy|resize]\n");
    return 2;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  Register(instance, kHostClass, LTGRAY_BRUSH);
  Register(instance, kAreaClass, WHITE_BRUSH);

  RECT frame{0, 0, kAreaWidth + 2 * kAreaMargin, kAreaHeight + 2 * kAreaMargin};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRect(&frame, style, FALSE);
  HWND host = CreateWindowA(kHostClass, kHostTitle, style | WS_VISIBLE, kHostLeft, kHostTop,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            instance, nullptr);
  HWND area = CreateWindowA(kAreaClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, kAreaMargin,
                            kAreaMargin, kAreaWidth, kAreaHeight, host, nullptr, instance, nullptr);
  Pump();

  POINT corner{0, 0};
  ClientToScreen(area, &corner);
  std::printf("area %ld,%ld\n", corner.x, corner.y);
  std::fflush(stdout);

  // The system passes the handle as unsigned decimal digits of its 32 significant bits.
  const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(area));
  std::vector<char> command(std::strlen(argv[1]) + kCommandExtra);
  std::snprintf(command.data(), command.size(), "\"%s\" /p %u", argv[1], handle);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::printf("start failed %lu\n", GetLastError());
    return 1;
  }

  HWND child = nullptr;
  PumpUntil(kChildWaitMs, [&] {
    child = FindWindowExA(area, nullptr, nullptr, nullptr);
    return child != nullptr;
  });
  RECT client{};
  if (child != nullptr) {
    // The saver shows its window first and sizes it to the area right after.
    PumpUntil(kChildWaitMs, [&] {
      GetClientRect(child, &client);
      return client.right == kAreaWidth && client.bottom == kAreaHeight;
    });
  }
  const bool parent_ok = child != nullptr && GetAncestor(child, GA_PARENT) == area;
  std::printf("child %ldx%ld parent %d\n", client.right, client.bottom, parent_ok ? 1 : 0);
  std::fflush(stdout);

  PumpUntil(kGoWaitMs, [&] { return GetFileAttributesA(argv[2]) != INVALID_FILE_ATTRIBUTES; });
  if (resize && child != nullptr) {
    RECT bigger{0, 0, kResizedWidth + 2 * kAreaMargin, kResizedHeight + 2 * kAreaMargin};
    AdjustWindowRect(&bigger, style, FALSE);
    SetWindowPos(host, nullptr, 0, 0, bigger.right - bigger.left, bigger.bottom - bigger.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(area, nullptr, 0, 0, kResizedWidth, kResizedHeight, SWP_NOMOVE | SWP_NOZORDER);
    RECT followed{};
    PumpUntil(kChildWaitMs, [&] {
      GetClientRect(child, &followed);
      return followed.right == kResizedWidth && followed.bottom == kResizedHeight;
    });
    std::printf("resized %ldx%ld\n", followed.right, followed.bottom);
    std::fflush(stdout);
    const std::string second = std::string(argv[2]) + ".2";
    PumpUntil(kGoWaitMs,
              [&] { return GetFileAttributesA(second.c_str()) != INVALID_FILE_ATTRIBUTES; });
  }
  if (destroy) {
    DestroyWindow(host);
    host = nullptr;
  } else if (child != nullptr) {
    PostMessageA(child, WM_CLOSE, 0, 0);
  }
  const bool ended = PumpUntil(
      kExitWaitMs, [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; });
  DWORD code = 0;
  if (!ended) {
    TerminateProcess(process.hProcess, 1);
    std::printf("exit none\n");
  } else {
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("exit %lu\n", code);
  }
  std::fflush(stdout);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (host != nullptr) DestroyWindow(host);

  const bool sized = client.right == kAreaWidth && client.bottom == kAreaHeight;
  return sized && parent_ok && ended && code == 0 ? 0 : 1;
}
