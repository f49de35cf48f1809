#include "platform/x11/x11_main.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/gtk_dialogs.h"
#include "platform/linux/host_services.h"
#include "platform/linux/saver_lock.h"
#include "platform/linux/saver_parts.h"
#include "platform/x11/input_grab.h"
#include "platform/x11/monitors.h"
#include "platform/x11/open_host.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace quorvel {
namespace {

int ReportNoGrab() {
  // Another client holds the keyboard or the pointer (a locker, a menu kept open): the saver
  // would take the screen without the input, so it does not show; that is no failure.
  std::fprintf(stderr,
               "quorvel: another program holds the keyboard or the pointer; the saver does not "
               "start\n");
  return EXIT_SUCCESS;
}

int ReportNoDisplay() {
  // Started outside a graphical session: one line that says why, and a failing status.
  std::fprintf(stderr, "quorvel: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
  return EXIT_FAILURE;
}

// The leader's look at the monitors, closed once its own connection is open (or, when it took the
// input grabs, kept as that connection): a server whose last client leaves resets, and would
// refuse the saver's connection meanwhile.
struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using MonitorQuery = std::unique_ptr<Display, CloseDisplay>;

// The program on the display, as one process: the whole saver, or one part of it. The leader
// passes its `parts`, which end before it does, and its monitor query.
int RunOne(const LaunchArgs& launch, SettingsStore& store, const X11Part& part,
           SaverParts* parts = nullptr, MonitorQuery query = nullptr) {
  int status = EXIT_SUCCESS;
  int signal = 0;
  {
    SaverSettings settings;
    GtkDialogs dialogs;
    const std::unique_ptr<X11Session> session = OpenX11Host(launch, dialogs, part);
    // The session runs on the connection that holds the grabs, if any: it is the session's now.
    if (part.grab != nullptr) {
      static_cast<void>(query.release());
    } else {
      query.reset();
    }
    if (session == nullptr) return ReportNoDisplay();
    Program program(session->host(), store, settings);
    status = program.Run();
    signal = session->ClosingSignal();
  }
  // Whichever part ended first, every other one leaves its monitor before the saver is over.
  if (parts != nullptr) parts->EndAll();
  return EndBySignal(signal, status);
}

// Only the user's own full-screen saver covers each monitor with a maze of its own; the preview,
// the windowed mode and xscreensaver's window stay one maze.
bool RunsInParts(const LaunchArgs& launch) {
  const std::string command_line = TrimSpaces(launch.command_line);
  return !launch.windowed && !launch.foreign_window.has_value() &&
         !SelectsPasswordChange(command_line) && SelectRunMode(command_line) == ModeSaver;
}

}  // namespace

int RunOnX11(const LaunchArgs& launch, SettingsStore& store) {
  if (!RunsInParts(launch)) return RunOne(launch, store, {});
  // Made first: the parts are forked before any connection the leader keeps or any thread.
  SaverParts parts;
  // Connected before the claim, as the one-process saver is: of two savers started together, the
  // one that gives way leaves the server with the other's client, never with none (a server
  // without clients resets and refuses connections meanwhile).
  MonitorQuery query(XOpenDisplay(nullptr));
  if (query == nullptr) return ReportNoDisplay();
  // The claim is the leader's, for the whole saver: the parts never claim, and a second start
  // (HeldElsewhere) ends at once in the program as before, with no parts started.
  SaverLock lock(X11SaverDisplay(XDisplayName(nullptr)));
  X11Part leader;
  leader.claim = lock.Claim();
  leader.moves = &parts.Moves();
  leader.leader = getpid();
  std::optional<InputGrab> grab;
  if (*leader.claim != SaverClaim::HeldElsewhere) {
    // The keyboard and the pointer are the saver's before any monitor shows it, on the
    // connection the leader then runs on: no grab, no saver.
    grab.emplace(query.get());
    if (!grab->Take()) return ReportNoGrab();
    leader.grab = &*grab;
    const std::vector<PixelRect> monitors = SaverMonitorsOf(query.get());
    leader.monitor = monitors.front();
    leader.parts = &parts;
    std::vector<std::string> others;
    for (std::size_t i = 1; i < monitors.size(); ++i) others.push_back(MonitorText(monitors[i]));
    parts.Start(others, [&](const std::string& text, uint32_t seed) {
      X11Part part;
      part.monitor = ParseMonitorText(text);
      part.seed = seed;
      part.moves = &parts.Moves();
      part.claim = SaverClaim::Claimed;
      part.leader = leader.leader;
      return RunOne(launch, store, part);
    });
  }
  return RunOne(launch, store, leader, &parts, std::move(query));
}

}  // namespace quorvel
