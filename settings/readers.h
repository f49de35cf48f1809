// The saver-side reader: fills SaverSettings from the store when the saver window is created.
#pragma once

#include "settings/saver_settings.h"
#include "settings/store.h"

namespace quorvel {

// Reads GenSpeed, SolveSpeed, Algorithm, ShowBackTracks, ShowSolve and, unless the run is a
// preview, IgnoreMouse, MaxCellSize and MinCellSize, in that order, with the saver's defaults. A
// preview gets IgnoreMouse true and the cell sizes 4 and 8 without reading them.
void ReadSaverSettings(SettingsStore& store, SaverSettings& settings);

}  // namespace quorvel
