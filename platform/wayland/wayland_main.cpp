#include "platform/wayland/wayland_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/gtk_dialogs.h"
#include "platform/linux/host_services.h"
#include "platform/linux/saver_lock.h"
#include "platform/linux/saver_parts.h"
#include "platform/wayland/output_list.h"
#include "shell/backend_host.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace quorvel {
namespace {

struct RunEnd {
  int status = EXIT_SUCCESS;
  int signal = 0;  // the close signal that ended the run, or 0
  std::optional<std::string> lost;
};

// One process's program on the connection, which it closes.
RunEnd RunSaver(wl_display* display, const WaylandLaunch& launch, SettingsStore& store) {
  RunEnd end;
  SaverSettings settings;
  // GTK finds the session's compositor by itself and opens its own connection.
  GtkDialogs dialogs;
  WaylandBackend backend(display, launch);
  BackendHost host(backend, dialogs, launch.command_line, static_cast<uint32_t>(getpid()));
  if (launch.seed.has_value()) host.HandSeed(*launch.seed);
  Program program(host, store, settings);
  end.status = program.Run();
  end.signal = backend.ClosingSignal();
  end.lost = backend.LostConnection();
  return end;
}

// The exit status, or the process dies by the close signal that ended the run. `speaks`: a part
// leaves the one line to its leader.
int Finish(const RunEnd& end, bool speaks = true) {
  // As on X11, a display that goes away ends the program as a failure, with one line.
  if (end.lost) {
    if (!speaks) return EXIT_FAILURE;
    std::fprintf(stderr, "quorvel: the connection to the Wayland compositor was lost: %s\n",
                 end.lost->c_str());
    return EXIT_FAILURE;
  }
  return EndBySignal(end.signal, end.status);
}

// The full-screen saver as its leader: the claim, a part per output after the first (each a
// process with its own connection), the first output shown here, and every part ended with it.
int RunLeader(wl_display* display, WaylandLaunch launch, SettingsStore& store) {
  SaverLock claim(
      WaylandSaverDisplay(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")));
  launch.claim = &claim;
  // A saver that runs already: the program finds it and ends at once, with no part started.
  if (claim.Claim() == SaverClaim::HeldElsewhere) return Finish(RunSaver(display, launch, store));
  SaverParts parts;
  std::vector<std::string> outputs = ListOutputParts(display);
  if (!outputs.empty()) {
    launch.output = outputs.front();
    outputs.erase(outputs.begin());
  }
  launch.keyboard = &parts.Keyboard();
  WaylandLaunch part_launch = launch;
  part_launch.claim = nullptr;
  part_launch.is_part = true;
  SharedMoves& moves = parts.Moves();
  part_launch.record_move = [&moves] { return moves.Record(); };
  parts.Start(outputs, [&](const std::string& output, uint32_t seed) {
    wl_display* own = ConnectWayland();
    if (own == nullptr) return EXIT_FAILURE;
    WaylandLaunch one = part_launch;
    one.output = output;
    one.seed = seed;
    return Finish(RunSaver(own, one, store), false);
  });
  launch.record_move = part_launch.record_move;
  launch.others_changed = [&parts](const std::vector<std::string>& others) {
    parts.Follow(others);
  };
  launch.watch_signals = [&parts](CloseSignals& signals) { signals.FollowParts(parts); };
  display = ConnectWayland();
  if (display == nullptr) {
    std::fprintf(stderr, "quorvel: no Wayland compositor answers\n");
    return EXIT_FAILURE;
  }
  const RunEnd end = RunSaver(display, launch, store);
  // Every part ends with the leader's own, whichever ended first.
  parts.EndAll();
  return Finish(end);
}

}  // namespace

wl_display* ConnectWayland() {
  return wl_display_connect(nullptr);
}

int RunOnWayland(wl_display* display, const WaylandLaunch& launch, SettingsStore& store) {
  const std::string command_line = TrimSpaces(launch.command_line);
  const bool password_change = SelectsPasswordChange(command_line);
  if (!password_change && SelectRunMode(command_line) == ModePreview) {
    wl_display_disconnect(display);
    return EXIT_SUCCESS;
  }
  // Each output is a saver of its own; the windowed mode and the options dialog are one window.
  if (!password_change && !launch.windowed && SelectRunMode(command_line) == ModeSaver) {
    return RunLeader(display, launch, store);
  }
  return Finish(RunSaver(display, launch, store));
}

}  // namespace quorvel
