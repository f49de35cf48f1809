#include "platform/wayland/wayland_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/gtk/gtk_dialogs.h"
#include "platform/linux/host_services.h"
#include "shell/backend_host.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace quorvel {

wl_display* ConnectWayland() {
  return wl_display_connect(nullptr);
}

int RunOnWayland(wl_display* display, const WaylandLaunch& launch, SettingsStore& store) {
  const std::string command_line = TrimSpaces(launch.command_line);
  if (!SelectsPasswordChange(command_line) && SelectRunMode(command_line) == ModePreview) {
    wl_display_disconnect(display);
    return EXIT_SUCCESS;
  }
  int status = EXIT_SUCCESS;
  int signal = 0;
  std::optional<std::string> lost;
  {
    SaverSettings settings;
    // GTK finds the session's compositor by itself and opens its own connection.
    GtkDialogs dialogs;
    WaylandBackend backend(display, launch);
    BackendHost host(backend, dialogs, launch.command_line, static_cast<uint32_t>(getpid()));
    Program program(host, store, settings);
    status = program.Run();
    signal = backend.ClosingSignal();
    lost = backend.LostConnection();
  }
  // As on X11, a display that goes away ends the program as a failure, with one line.
  if (lost) {
    std::fprintf(stderr, "quorvel: the connection to the Wayland compositor was lost: %s\n",
                 lost->c_str());
    return EXIT_FAILURE;
  }
  return EndBySignal(signal, status);
}

}  // namespace quorvel
