/*
 * Turns the saver's settings into text and hands them to the store in one call, passing its result
 * back unchanged.
 */
#include "settings/writer.h"

#include <array>

#include "settings/conversions.h"
#include "settings/keys.h"

namespace quorvel {

std::optional<StoreFailure> WriteSaverSettings(SettingsStore& store,
                                               const SaverSettings& settings) {
  // The size must match the list: a ninth entry would not compile, but a dropped one would leave
  // an element with an empty key.
  const std::array<SettingText, 8> values{{
      {kKeyGenSpeed, SingleToText(settings.GenSpeed)},
      {kKeySolveSpeed, SingleToText(settings.SolveSpeed)},
      {kKeyAlgorithm, Int16ToText(settings.Algorithm)},
      {kKeyShowSolve, BooleanToText(settings.ShowSolve)},
      {kKeyShowBackTracks, BooleanToText(settings.ShowBackTracks)},
      {kKeyIgnoreMouse, BooleanToText(settings.IgnoreMouse)},
      {kKeyMaxCellSize, Int16ToText(settings.MaxCellSize)},
      {kKeyMinCellSize, Int16ToText(settings.MinCellSize)},
  }};
  return store.WriteSettings(kApplication, kSection, values);
}

}  // namespace quorvel
