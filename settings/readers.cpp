#include "settings/readers.h"

namespace quorvel {

void ReadSaverSettings(SettingsStore&, SaverSettings& settings) {
  settings.GenSpeed = 2.0F;
  settings.SolveSpeed = 2.0F;
  settings.Algorithm = 0;
  settings.ShowBackTracks = true;
  settings.ShowSolve = true;
  if (settings.RunMode == ModePreview) {
    settings.IgnoreMouse = true;
    settings.MaxCellSize = 4;
    settings.MinCellSize = 8;
  } else {
    settings.IgnoreMouse = true;
    settings.MaxCellSize = 40;
    settings.MinCellSize = 2;
  }
}

}  // namespace quorvel
