/*
 * Checks that values given for one run win over the stored ones when settings are read, and stay
 * out of the store beneath when settings are written. The first test puts an overlay on a filled
 * memory store and passes it to the saver's reader, so lookup and clamping are tested together.
 * The second calls the overlay directly and inspects the store under it.
 */
#include "settings/overlay_store.h"

#include <gtest/gtest.h>

#include "settings/keys.h"
#include "settings/memory_store.h"
#include "settings/readers.h"

namespace quorvel {
namespace {

TEST(OverlayStore, ARunsValuesAreReadThroughTheSaversReaderAndClampedLikeStoredOnes) {
  struct Case {
    const char* name;
    // A key left out here falls through to the stored value: the last row gives no Algorithm, so 2
    // is still expected, while its GenSpeed of 99 comes out as 10.
    SettingOverrides overrides;
    float gen_speed;
    int16_t algorithm;
    bool show_solve;
    int16_t min_cell;
    int16_t max_cell;
  };
  // The stored values are GenSpeed 4, Algorithm 2, ShowSolve False, MinCellSize 6, MaxCellSize 30.
  const Case cases[] = {
      {"nothing given: the stored values", {}, 4.0F, 2, false, 6, 30},
      {"given values win",
       {{"GenSpeed", "7"}, {"Algorithm", "3"}, {"ShowSolve", "True"}},
       7.0F,
       3,
       true,
       6,
       30},
      {"out of range: clamped",
       {{"GenSpeed", "99"}, {"MinCellSize", "1"}, {"MaxCellSize", "80"}},
       10.0F,
       2,
       false,
       2,
       50},
  };
  for (const Case& c : cases) {
    // A new store for each row keeps the rows independent of one another.
    MemoryStore file;
    file.WriteSetting(kApplication, kSection, kKeyGenSpeed, "4");
    file.WriteSetting(kApplication, kSection, kKeyAlgorithm, "2");
    file.WriteSetting(kApplication, kSection, kKeyShowSolve, "False");
    file.WriteSetting(kApplication, kSection, kKeyMinCellSize, "6");
    file.WriteSetting(kApplication, kSection, kKeyMaxCellSize, "30");
    OverlayStore overlay(file, c.overrides);
    SaverSettings s;
    s.RunMode = ModeSaver;
    ReadSaverSettings(overlay, s);
    EXPECT_EQ(s.GenSpeed, c.gen_speed) << c.name;
    EXPECT_EQ(s.Algorithm, c.algorithm) << c.name;
    EXPECT_EQ(s.ShowSolve, c.show_solve) << c.name;
    EXPECT_EQ(s.MinCellSize, c.min_cell) << c.name;
    EXPECT_EQ(s.MaxCellSize, c.max_cell) << c.name;
  }
}

TEST(OverlayStore, WritesGoBeneathAndNeverCarryTheRunsValues) {
  MemoryStore file;
  OverlayStore overlay(file, {{"GenSpeed", "9"}});
  EXPECT_TRUE(overlay.WriteSetting(kApplication, kSection, kKeySolveSpeed, "5"));
  EXPECT_EQ(file.Get(kKeySolveSpeed), "5");
  // The write of SolveSpeed must not take the overlaid GenSpeed of 9 down with it.
  EXPECT_FALSE(file.Has(kKeyGenSpeed));
  // A key of another section or application is never overlaid.
  EXPECT_EQ(overlay.ReadSetting(kApplication, "Other", kKeyGenSpeed, "2"), "2");
  // The store holds no GenSpeed, so the fallback 2 comes back; a 9 would mean the application name
  // was ignored.
  EXPECT_EQ(overlay.ReadSetting("Other", kSection, kKeyGenSpeed, "2"), "2");
  // A refusal beneath has to reach the caller, even for a key the overlay itself holds.
  file.refuse_writes = true;
  EXPECT_FALSE(overlay.WriteSetting(kApplication, kSection, kKeyGenSpeed, "3"));
}

}  // namespace
}  // namespace quorvel
