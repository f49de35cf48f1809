// quorvel-test-x-errors traps | own-fault: checks the X error traps on the test's server.
//   traps      runs the cases below and prints each failure; status 0 when all hold.
//   own-fault  runs the full-screen saver's host, then sends a request of its own that fails
//              outside any trap: the host must end the program (status 1, one line on stderr)
//              from its next pump; status 3 if it still runs after a few seconds.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XShm.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/no_dialogs.h"
#include "platform/linux/launch_args.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x_error_trap.h"
#include "shell/backend_host.h"
#include "shell/no_window_events.h"

namespace {

using quorvel::XErrorTrap;

constexpr Window kMissingWindow = 0x1234;  // no client's resource: ids are given out far higher
constexpr ShmSeg kMissingSegment = 0x1235;
constexpr int kStillRunning = 3;
constexpr auto kPumpFor = std::chrono::seconds(5);
constexpr auto kPumpEvery = std::chrono::milliseconds(2);

struct Servers {
  Display* first;
  Display* second;
  Window window;  // a window of the first connection
};

// Fills `failure` when the case does not hold.
struct Case {
  const char* name;
  std::function<void(const Servers&, std::string& failure)> run;
};

// What a toolkit's handler counts: an error handler of Xlib's takes no caller data.
int toolkit_errors = 0;

int CountToolkitError(Display*, XErrorEvent*) {
  ++toolkit_errors;
  return 0;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::vector<Case> Cases() {
  return {
      {"a failed request inside a trap is the trap's, with its codes",
       [](const Servers& s, std::string& failure) {
         XErrorTrap trap(s.first);
         XMapWindow(s.first, kMissingWindow);
         const auto error = trap.Caught();
         if (!error.has_value()) {
           failure = "no error caught";
         } else if (error->error_code != BadWindow || error->request_code != X_MapWindow ||
                    error->resourceid != kMissingWindow) {
           failure = "caught error " + std::to_string(error->error_code) + " of request " +
                     std::to_string(error->request_code);
         }
       }},
      {"requests that succeed leave the trap clean",
       [](const Servers& s, std::string& failure) {
         XErrorTrap trap(s.first);
         XMapWindow(s.first, s.window);
         XUnmapWindow(s.first, s.window);
         if (trap.Failed()) failure = "an error was caught";
       }},
      {"an error sent before a trap began is not that trap's",
       [](const Servers& s, std::string& failure) {
         XErrorTrap outer(s.first);
         XMapWindow(s.first, kMissingWindow);  // buffered, not yet sent
         {
           XErrorTrap inner(s.first);
           if (inner.Failed()) failure = "the inner trap caught the earlier error";
         }
         if (failure.empty() && !outer.Failed()) failure = "the outer trap lost the error";
       }},
      {"an inner trap keeps its errors, and the outer one has the errors after it",
       [](const Servers& s, std::string& failure) {
         XErrorTrap outer(s.first);
         {
           XErrorTrap inner(s.first);
           XMapWindow(s.first, kMissingWindow);
           if (!inner.Failed()) failure = "the inner trap missed its error";
         }
         if (failure.empty() && outer.Failed()) failure = "the outer trap saw the inner error";
         XUnmapWindow(s.first, kMissingWindow);
         const auto error = outer.Caught();
         if (failure.empty() && (!error.has_value() || error->request_code != X_UnmapWindow)) {
           failure = "the outer trap missed the error sent after the inner trap";
         }
       }},
      {"a trap of another connection does not take this connection's errors",
       [](const Servers& s, std::string& failure) {
         XErrorTrap first(s.first);
         XErrorTrap second(s.second);
         XMapWindow(s.first, kMissingWindow);
         if (!first.Failed()) failure = "the first connection's trap missed its error";
         if (second.Failed()) failure = "the second connection's trap took the error";
       }},
      {"an error of a connection no trap watches goes to the handler the innermost trap found",
       [](const Servers& s, std::string& failure) {
         // As when a toolkit opens its own connection and puts its handler in place meanwhile.
         XErrorTrap outer(s.first);
         const XErrorHandler before = XSetErrorHandler(CountToolkitError);
         {
           XErrorTrap inner(s.first);
           toolkit_errors = 0;
           XMapWindow(s.second, kMissingWindow);
           XSync(s.second, False);
           if (toolkit_errors != 1) failure = "the toolkit's handler did not get the error";
           if (inner.Failed()) failure = "the trap of the other connection took the error";
         }
         XSetErrorHandler(before);
       }},
      {"the description names the error and a core request",
       [](const Servers& s, std::string& failure) {
         XErrorTrap trap(s.first);
         XMapWindow(s.first, kMissingWindow);
         const auto error = trap.Caught();
         const std::string text = error ? quorvel::DescribeXError(s.first, *error) : "";
         if (!Contains(text, "X error BadWindow") || !Contains(text, " on X_MapWindow") ||
             !Contains(text, "0x1234")) {
           failure = "described as \"" + text + "\"";
         }
       }},
      {"the description names an extension's error and request",
       [](const Servers& s, std::string& failure) {
         if (XShmQueryExtension(s.first) == False) return;
         XErrorTrap trap(s.first);
         XShmSegmentInfo info{};
         info.shmseg = kMissingSegment;
         XShmDetach(s.first, &info);
         const auto error = trap.Caught();
         const std::string text = error ? quorvel::DescribeXError(s.first, *error) : "";
         if (!Contains(text, "X error BadShmSeg") || !Contains(text, " on X_ShmDetach")) {
           failure = "described as \"" + text + "\"";
         }
       }},
  };
}

int RecordOutside(Display*, XErrorEvent* error) {
  std::printf("outside handler: error %d\n", error->error_code);
  std::fflush(stdout);
  return 0;
}

int RunTraps() {
  Servers s{XOpenDisplay(nullptr), XOpenDisplay(nullptr), 0};
  if (s.first == nullptr || s.second == nullptr) return 2;
  const int screen = DefaultScreen(s.first);
  s.window = XCreateSimpleWindow(s.first, RootWindow(s.first, screen), 0, 0, 10, 10, 0, 0, 0);
  // The handler in place before any trap gets the errors again once the traps are over.
  XSetErrorHandler(RecordOutside);
  int failed = 0;
  for (const Case& c : Cases()) {
    std::string failure;
    c.run(s, failure);
    if (!failure.empty()) {
      std::printf("FAILED: %s: %s\n", c.name, failure.c_str());
      ++failed;
    }
  }
  if (XSetErrorHandler(RecordOutside) != RecordOutside) {
    std::printf("FAILED: the handler before the traps was not put back\n");
    ++failed;
  }
  XCloseDisplay(s.second);
  XCloseDisplay(s.first);
  return failed == 0 ? 0 : 1;
}

int RunOwnFault() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  quorvel::LaunchArgs launch;
  launch.command_line = "/s";
  quorvel::NoDialogs dialogs;
  quorvel::NoWindowEvents events;
  quorvel::X11Backend backend(display, launch);
  quorvel::BackendHost host(backend, dialogs, launch.command_line, 0);
  host.CreateSaverWindow(events);
  host.ShowSaverWindow();
  host.PumpEvents();
  // A request of the saver's own on a window it never had: no trap expects its error.
  XMapWindow(display, kMissingWindow);
  XFlush(display);
  const auto end = std::chrono::steady_clock::now() + kPumpFor;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(kPumpEvery);
    host.PumpEvents();
  }
  std::printf("the failed request did not end the run\n");
  return kStillRunning;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "traps") == 0) return RunTraps();
  if (argc == 2 && std::strcmp(argv[1], "own-fault") == 0) return RunOwnFault();
  std::fprintf(stderr, "usage: quorvel-test-x-errors traps|own-fault\n");
  return 2;
}
