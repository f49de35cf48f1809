// The writer of the stored settings: the eight keys from SaverSettings, every time all of them.
#pragma once

#include "settings/saver_settings.h"
#include "settings/store.h"

namespace quorvel {

// Writes GenSpeed, SolveSpeed, Algorithm, ShowSolve, ShowBackTracks, IgnoreMouse, MaxCellSize and
// MinCellSize in that order. A key the store refuses does not stop the others: each write stands
// on its own and a refused one leaves that key's old text. Returns whether every key was stored.
bool WriteSaverSettings(SettingsStore& store, const SaverSettings& settings);

}  // namespace quorvel
