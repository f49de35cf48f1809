// The idle watcher's module: quorvel --idle in a shared object of its own, quorvel-idle.so, which
// the program loads only for that run. The watcher serves org.freedesktop.ScreenSaver through
// GLib's GDBus; keeping it out of the program keeps every other run, the full-screen saver it
// starts above all, from mapping GLib at all. It exports one C function, the entry below.
#pragma once

struct wl_display;

namespace quorvel {

constexpr const char* kIdleModuleFile = "quorvel-idle.so";
constexpr const char* kIdleEntryName = "quorvel_run_idle_watcher";

// What the program hands the watcher. The window system is the one the program chose, as for any
// run; on Wayland the connection it made to ask the compositor is handed over, and the watcher
// owns it from then on.
struct IdleRequest {
  int seconds = 0;                   // idle time before the saver starts, 1 to kIdleLongest
  bool wayland = false;              // false: the X display named by DISPLAY
  wl_display* compositor = nullptr;  // on Wayland: the open connection, or null to open one
  const char* program = nullptr;     // the program to start with /s: this very program's file
};

// The longest idle time: the X server keeps its screen-saver timeout in 16 bits.
constexpr int kIdleLongest = 32767;

// The entry's type. The module is of the program's own version or refuses: it returns
// kIdleWrongVersion for any other. Otherwise it returns the run's exit status, or ends the
// process by the signal that ended the watcher.
constexpr int kIdleWrongVersion = -1;
using IdleEntry = int (*)(const char* version, const IdleRequest* request);

}  // namespace quorvel

extern "C" int quorvel_run_idle_watcher(const char* version, const quorvel::IdleRequest* request);
