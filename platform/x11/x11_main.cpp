#include "platform/x11/x11_main.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gtk/gtk_dialogs.h"
#include "platform/linux/host_services.h"
#include "platform/x11/open_host.h"
#include "shell/program.h"

namespace quorvel {

int RunOnX11(const LaunchArgs& launch, SettingsStore& store) {
  int status = EXIT_SUCCESS;
  int signal = 0;
  {
    SaverSettings settings;
    GtkDialogs dialogs;
    const std::unique_ptr<X11Session> session = OpenX11Host(launch, dialogs);
    if (session == nullptr) {
      // Started outside a graphical session: one line that says why, and a failing status.
      std::fprintf(stderr, "quorvel: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
      return EXIT_FAILURE;
    }
    Program program(session->host(), store, settings);
    status = program.Run();
    signal = session->ClosingSignal();
  }
  return EndBySignal(signal, status);
}

}  // namespace quorvel
