// quorvel-test-x-idle reset MS | suspend: an X client that holds the server's screen saver off
// the two ways programs do: `reset` calls XResetScreenSaver every MS milliseconds, as a video
// player does between frames; `suspend` calls XScreenSaverSuspend once, as a game does, and the
// server lifts the suspension when the client goes. It prints "ready" once its first request
// has reached the server, then lives until it is killed.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int kUsageStatus = 2;
constexpr std::chrono::hours kForever{24};

int Usage() {
  std::fputs("usage: quorvel-test-x-idle reset MS | suspend\n", stderr);
  return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const bool reset = argc == 3 && std::strcmp(argv[1], "reset") == 0;
  const bool suspend = argc == 2 && std::strcmp(argv[1], "suspend") == 0;
  if (!reset && !suspend) return Usage();
  const int period_ms = reset ? std::atoi(argv[2]) : 0;
  if (reset && period_ms <= 0) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return EXIT_FAILURE;
  if (suspend) {
    XScreenSaverSuspend(display, True);
  } else {
    XResetScreenSaver(display);
  }
  XSync(display, False);
  std::puts("ready");
  std::fflush(stdout);
  for (;;) {
    if (suspend) {
      std::this_thread::sleep_for(kForever);
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(period_ms));
    XResetScreenSaver(display);
    XSync(display, False);
  }
}
