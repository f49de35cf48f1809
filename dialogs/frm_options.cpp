#include "dialogs/frm_options.h"

namespace quorvel {

frmOptions::frmOptions(SettingsStore& store, SaverSettings& settings)
    : store_(store), settings_(settings) {
  (void)store_;
  (void)settings_;
}

}  // namespace quorvel
