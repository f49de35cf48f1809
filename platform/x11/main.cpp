// The Linux program: a Windows-style screen-saver command line (/s, /p ID, /c, /a) or an
// xscreensaver hack's options, an Xlib window layer, GTK 3 dialogs and the INI-file store.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/x11/gtk_dialogs.h"
#include "platform/x11/launch_args.h"
#include "platform/x11/x11_host.h"
#include "settings/ini_store.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const char* xscreensaver_window = std::getenv("XSCREENSAVER_WINDOW");
  const LaunchArgs launch = ParseLaunchArgs(
      args, xscreensaver_window != nullptr ? std::optional<std::string>(xscreensaver_window)
                                           : std::nullopt);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    // Started outside a graphical session: one line that says why, and a failing status.
    std::fprintf(stderr, "quorvel: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
    return EXIT_FAILURE;
  }
  SaverSettings settings;
  // With neither XDG_CONFIG_HOME nor HOME there is no place for settings: the store then reads
  // every key as missing (the defaults) and refuses writes.
  IniFileStore store(DefaultIniPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))
                         .value_or(std::filesystem::path()));
  GtkDialogs dialogs;
  X11Host host(display, launch, dialogs);
  Program program(host, store, settings);
  return program.Run();
}
