// frmOptions: the options dialog as a toolkit-independent model.
#pragma once

#include "settings/saver_settings.h"
#include "settings/store.h"

namespace quorvel {

class frmOptions {
 public:
  // Creating the dialog runs its Load handling.
  frmOptions(SettingsStore& store, SaverSettings& settings);

 private:
  SettingsStore& store_;
  SaverSettings& settings_;
};

}  // namespace quorvel
