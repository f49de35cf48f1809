// The two readers of the stored settings. They read the same keys but differ on purpose: the
// saver reads the speeds as numbers with fractions and defaults MinCellSize to 2, the options
// dialog reads whole numbers and defaults MinCellSize to 4, the minimum of its scroll bar.
// A stored text that does not convert reads as its key's default in both.
#pragma once

#include <cstdint>
#include <string>

#include "settings/saver_settings.h"
#include "settings/store.h"

namespace quorvel {

// Reads GenSpeed, SolveSpeed, Algorithm, ShowBackTracks, ShowSolve and, unless the run is a
// preview, IgnoreMouse, MaxCellSize and MinCellSize, in that order, with the saver's defaults. A
// preview gets IgnoreMouse true and the cell sizes 4 and 8 without reading them.
// Values that would break the saver are clamped: speeds into 1 to 10 (a larger one would make the
// step delay count for ever), cell sizes into 2 to 50; an Algorithm outside 0 to 3 reads as 0, a
// random choice, as the options dialog shows it.
void ReadSaverSettings(SettingsStore& store, SaverSettings& settings);

// What the options dialog's Load reads, before it fits the values to its controls' ranges.
struct DialogSettings {
  int16_t GenSpeed = 0;
  int16_t SolveSpeed = 0;
  int16_t Algorithm = 0;
  bool ShowSolve = false;
  bool ShowBackTracks = false;
  bool IgnoreMouse = false;
  // The stored texts as they stand (a stored "012" stays "012"), or the default text when the
  // stored one does not convert.
  std::string MaxCellSizeText;
  std::string MinCellSizeText;
  int16_t MaxCellSize = 0;
  int16_t MinCellSize = 0;
};

// Reads GenSpeed, SolveSpeed, Algorithm, ShowSolve, ShowBackTracks, IgnoreMouse, then
// MaxCellSize and MinCellSize as texts and once more as numbers, in that order.
DialogSettings ReadDialogSettings(SettingsStore& store);

}  // namespace quorvel
