// quorvel-exit-probe PID TITLE: how quickly a key ends the full-screen saver. Waits until a
// window titled TITLE is viewable on the root, sends a key press through XTEST and XSync's, and
// times, from the moment the key was sent, the saver's windows leaving the screen
// (an UnmapNotify or DestroyNotify on the root for each) and the end of process PID (its pidfd
// readable). Prints both in milliseconds, "WINDOWS EXIT"; status 1 when either does not come
// within the deadline. The key is released again afterwards.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kDeadline = std::chrono::seconds(30);
constexpr auto kLookAgain = std::chrono::milliseconds(20);

std::string TitleOf(Display* display, Window window) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return {};
  std::string title(name);
  XFree(name);
  return title;
}

// The viewable children of the root titled `title`.
std::vector<Window> SaverWindows(Display* display, Window root, const std::string& title) {
  Window parent = 0;
  Window top = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(display, root, &top, &parent, &children, &count) == 0) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state != IsViewable) continue;
    if (TitleOf(display, children[i]) == title) found.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  // A window may end between the tree query and the look at it.
  return 0;
}

double MsSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: quorvel-exit-probe PID TITLE\n", stderr);
    return 2;
  }
  const auto pid = static_cast<pid_t>(std::strtol(argv[1], nullptr, 10));
  const std::string title = argv[2];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XSetErrorHandler(IgnoreErrors);
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (process < 0) {
    std::perror("quorvel-exit-probe: pidfd_open");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point give_up = Clock::now() + kDeadline;
  std::vector<Window> shown;
  while ((shown = SaverWindows(display, root, title)).empty()) {
    if (Clock::now() > give_up) {
      std::fputs("quorvel-exit-probe: the saver's window never showed\n", stderr);
      return 1;
    }
    usleep(static_cast<useconds_t>(std::chrono::microseconds(kLookAgain).count()));
  }
  // Events about the windows so far (their maps) are not about their end.
  XSync(display, True);

  // Timed from just before the key is sent: the server has it a round trip later at most, and
  // the saver may have answered by the time this process reads the server's reply.
  const auto key = static_cast<unsigned>(XKeysymToKeycode(display, XK_Shift_L));
  const Clock::time_point pressed = Clock::now();
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XSync(display, False);

  std::optional<Clock::time_point> gone;
  std::optional<Clock::time_point> ended;
  while ((!gone || !ended) && Clock::now() < give_up) {
    while (!gone && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      Window window = 0;
      if (event.type == UnmapNotify) window = event.xunmap.window;
      if (event.type == DestroyNotify) window = event.xdestroywindow.window;
      const auto it = std::find(shown.begin(), shown.end(), window);
      if (window == 0 || it == shown.end()) continue;
      shown.erase(it);
      if (shown.empty()) gone = Clock::now();
    }
    if (gone && ended) break;
    pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {process, POLLIN, 0}};
    poll(fds, 2, static_cast<int>(std::chrono::milliseconds(kLookAgain).count()));
    if (!ended && (fds[1].revents & POLLIN) != 0) ended = Clock::now();
  }
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  close(process);
  if (!gone || !ended) {
    std::fputs("quorvel-exit-probe: the saver did not end in time\n", stderr);
    return 1;
  }
  std::printf("%.3f %.3f\n", MsSince(pressed, *gone), MsSince(pressed, *ended));
  return 0;
}
