// The writer of the stored settings: the eight keys from SaverSettings, every time all of them.
#pragma once

#include <optional>

#include "settings/saver_settings.h"
#include "settings/store.h"

namespace quorvel {

// Stores GenSpeed, SolveSpeed, Algorithm, ShowSolve, ShowBackTracks, IgnoreMouse, MaxCellSize and
// MinCellSize, in that order, as one write: the store takes all eight or, on failure (returned),
// keeps all eight old texts.
std::optional<StoreFailure> WriteSaverSettings(SettingsStore& store, const SaverSettings& settings);

}  // namespace quorvel
