// The startup module: Main reads the command line, records the run mode and the system family,
// and sets up the windows of the chosen mode. Run is the entry point's whole life of the program.
#pragma once

#include <optional>

#include "dialogs/frm_options.h"
#include "settings/saver_settings.h"
#include "settings/store.h"
#include "shell/frm_ss_main.h"
#include "shell/host.h"

namespace quorvel {

class Program {
 public:
  Program(Host& host, SettingsStore& store, SaverSettings& settings)
      : host_(host), store_(store), settings_(settings) {}

  // Main, then the event loop until the program ends or no window is left; the exit status.
  int Run();

  void Main();

  frmSSMain* SaverWindow() { return saver_ ? &*saver_ : nullptr; }
  frmOptions* OptionsDialog() { return options_ ? &*options_ : nullptr; }

 private:
  bool IsWindowsNT();
  void CheckPrevInstance();
  void ChangePassword();
  void ConfigureSetUp();
  void SaverSetUp();
  void PreviewSetUp();
  frmSSMain& CreateSaverWindow();

  Host& host_;
  SettingsStore& store_;
  SaverSettings& settings_;
  std::optional<frmSSMain> saver_;
  std::optional<frmOptions> options_;
};

}  // namespace quorvel
