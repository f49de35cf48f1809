#include "settings/writer.h"

#include "settings/conversions.h"
#include "settings/keys.h"

namespace quorvel {

bool WriteSaverSettings(SettingsStore& store, const SaverSettings& settings) {
  bool all_stored = true;
  const auto write = [&](std::string_view key, const std::string& text) {
    all_stored = store.WriteSetting(kApplication, kSection, key, text) && all_stored;
  };
  write(kKeyGenSpeed, SingleToText(settings.GenSpeed));
  write(kKeySolveSpeed, SingleToText(settings.SolveSpeed));
  write(kKeyAlgorithm, Int16ToText(settings.Algorithm));
  write(kKeyShowSolve, BooleanToText(settings.ShowSolve));
  write(kKeyShowBackTracks, BooleanToText(settings.ShowBackTracks));
  write(kKeyIgnoreMouse, BooleanToText(settings.IgnoreMouse));
  write(kKeyMaxCellSize, Int16ToText(settings.MaxCellSize));
  write(kKeyMinCellSize, Int16ToText(settings.MinCellSize));
  return all_stored;
}

}  // namespace quorvel
