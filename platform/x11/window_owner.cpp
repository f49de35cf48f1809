#include "platform/x11/window_owner.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <array>

namespace quorvel {
namespace {

constexpr int kFormat32 = 32;
constexpr std::size_t kHostNameBytes = 256;  // room for any host name, and its terminating zero

}  // namespace

void SetWindowOwner(Display* display, Window window) {
  // The process id is only meaningful together with the machine it runs on.
  std::array<char, kHostNameBytes> host{};
  if (gethostname(host.data(), host.size() - 1) == 0) {
    char* names[] = {host.data()};
    XTextProperty machine{};
    if (XStringListToTextProperty(names, 1, &machine) != 0) {
      XSetWMClientMachine(display, window, &machine);
      XFree(machine.value);
    }
  }
  // Xlib takes 32-bit items as longs whatever a long's size.
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                  kFormat32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace quorvel
