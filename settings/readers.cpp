#include "settings/readers.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "settings/conversions.h"
#include "settings/keys.h"
#include "settings/ranges.h"

namespace quorvel {
namespace {

constexpr float kDefaultSpeed = 2.0F;
constexpr int16_t kDefaultAlgorithm = 0;  // a random choice of the three generators
constexpr int16_t kHighestAlgorithm = 3;
constexpr bool kDefaultShowSolve = true;
constexpr bool kDefaultShowBackTracks = true;
constexpr bool kDefaultIgnoreMouse = true;
constexpr int16_t kDefaultMaxCellSize = 40;
constexpr int16_t kSaverDefaultMinCellSize = 2;
constexpr int16_t kDialogDefaultMinCellSize = 4;

constexpr int16_t kPreviewMaxCellSize = 4;
constexpr int16_t kPreviewMinCellSize = 8;

// All reads of one load come from one snapshot of the store. Each read passes the default as text,
// as the store hands it back for a missing key; a stored text that does not convert falls back to
// the same default.
class KeyReader {
 public:
  explicit KeyReader(SettingsStore& store) : snapshot_(store.Load()) {}

  std::string Text(std::string_view key, std::string_view default_text) {
    return snapshot_->ReadSetting(kApplication, kSection, key, default_text);
  }
  float Single(std::string_view key, float fallback) {
    return TextToSingle(Text(key, SingleToText(fallback))).value_or(fallback);
  }
  int16_t Int16(std::string_view key, int16_t fallback) {
    return TextToInt16(Text(key, Int16ToText(fallback))).value_or(fallback);
  }
  bool Boolean(std::string_view key, bool fallback) {
    return TextToBoolean(Text(key, BooleanToText(fallback))).value_or(fallback);
  }
  // The stored text itself, unless it does not convert to a whole number.
  std::string WholeNumberText(std::string_view key, int16_t fallback) {
    const std::string default_text = Int16ToText(fallback);
    std::string text = Text(key, default_text);
    return TextToInt16(text) ? text : default_text;
  }

 private:
  std::unique_ptr<SettingsSnapshot> snapshot_;
};

}  // namespace

void ReadSaverSettings(SettingsStore& store, SaverSettings& settings) {
  KeyReader read(store);
  settings.GenSpeed =
      std::clamp(read.Single(kKeyGenSpeed, kDefaultSpeed), kSaverLowestSpeed, kSaverHighestSpeed);
  settings.SolveSpeed =
      std::clamp(read.Single(kKeySolveSpeed, kDefaultSpeed), kSaverLowestSpeed, kSaverHighestSpeed);
  settings.Algorithm = read.Int16(kKeyAlgorithm, kDefaultAlgorithm);
  // A number that names none of the three generators would leave the grid walled for ever.
  if (settings.Algorithm < kDefaultAlgorithm || settings.Algorithm > kHighestAlgorithm) {
    settings.Algorithm = kDefaultAlgorithm;
  }
  settings.ShowBackTracks = read.Boolean(kKeyShowBackTracks, kDefaultShowBackTracks);
  settings.ShowSolve = read.Boolean(kKeyShowSolve, kDefaultShowSolve);
  if (settings.RunMode == ModePreview) {
    // The maximum below the minimum is deliberate: every preview maze gets cells of 8 pixels.
    settings.IgnoreMouse = true;
    settings.MaxCellSize = kPreviewMaxCellSize;
    settings.MinCellSize = kPreviewMinCellSize;
    return;
  }
  settings.IgnoreMouse = read.Boolean(kKeyIgnoreMouse, kDefaultIgnoreMouse);
  settings.MaxCellSize = std::clamp(read.Int16(kKeyMaxCellSize, kDefaultMaxCellSize),
                                    kSaverSmallestCell, kSaverLargestCell);
  settings.MinCellSize = std::clamp(read.Int16(kKeyMinCellSize, kSaverDefaultMinCellSize),
                                    kSaverSmallestCell, kSaverLargestCell);
}

DialogSettings ReadDialogSettings(SettingsStore& store) {
  KeyReader read(store);
  DialogSettings s;
  s.GenSpeed = read.Int16(kKeyGenSpeed, static_cast<int16_t>(kDefaultSpeed));
  s.SolveSpeed = read.Int16(kKeySolveSpeed, static_cast<int16_t>(kDefaultSpeed));
  s.Algorithm = read.Int16(kKeyAlgorithm, kDefaultAlgorithm);
  s.ShowSolve = read.Boolean(kKeyShowSolve, kDefaultShowSolve);
  s.ShowBackTracks = read.Boolean(kKeyShowBackTracks, kDefaultShowBackTracks);
  s.IgnoreMouse = read.Boolean(kKeyIgnoreMouse, kDefaultIgnoreMouse);
  s.MaxCellSizeText = read.WholeNumberText(kKeyMaxCellSize, kDefaultMaxCellSize);
  s.MinCellSizeText = read.WholeNumberText(kKeyMinCellSize, kDialogDefaultMinCellSize);
  s.MaxCellSize = read.Int16(kKeyMaxCellSize, kDefaultMaxCellSize);
  s.MinCellSize = read.Int16(kKeyMinCellSize, kDialogDefaultMinCellSize);
  return s;
}

}  // namespace quorvel
