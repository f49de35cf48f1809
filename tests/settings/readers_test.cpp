/*
 * Checks how stored setting texts become typed values for the saver and for the dialog, and how
 * settings go back out as texts. Most tests seed a store, run a reader over it and compare the
 * resulting fields, and some also the order of the keys looked up. The saver's reader keeps
 * fractions in its speeds, while the dialog's rounds them and also hands back the cell sizes as
 * text. Missing and unconvertible texts both end in a default, so neither stops a read.
 */
#include "settings/readers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "settings/memory_store.h"
#include "settings/writer.h"

namespace quorvel {
namespace {

// A memory store that notes every key read and every key written, in order, and how many
// writes the keys came in.
class RecordingStore final : public SettingsStore {
 public:
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view default_text) override {
    // Noted before the lookup, so a key with no stored value is recorded too.
    reads.emplace_back(key);
    return values.ReadSetting(application, section, key, default_text);
  }
  std::optional<StoreFailure> WriteSettings(std::string_view application, std::string_view section,
                                            std::span<const SettingText> batch) override {
    // Counts calls, not keys: a batch of eight settings adds one here and eight entries to writes.
    ++batches;
    for (const SettingText& v : batch) writes.emplace_back(v.key, v.text);
    return values.WriteSettings(application, section, batch);
  }
  // Goes straight to the inner store, so seeding a test leaves reads, writes and batches
  // untouched.
  void Put(std::string_view key, std::string_view text) {
    values.WriteSetting(kApplication, kSection, key, text);
  }

  MemoryStore values;
  std::vector<std::string> reads;
  std::vector<std::pair<std::string, std::string>> writes;
  int batches = 0;
};

SaverSettings ReadSaver(RecordingStore& store, int16_t run_mode = ModeSaver) {
  SaverSettings settings;
  // Must be set before the read: the reader takes the mode from the same struct it fills, and the
  // mode decides which keys it looks up.
  settings.RunMode = run_mode;
  ReadSaverSettings(store, settings);
  return settings;
}

TEST(SaverReaderTest, EmptyStoreGivesTheSaversDefaultsInKeyOrder) {
  RecordingStore store;
  const SaverSettings s = ReadSaver(store);
  EXPECT_EQ(s.GenSpeed, 2.0F);
  EXPECT_EQ(s.SolveSpeed, 2.0F);
  EXPECT_EQ(s.Algorithm, 0);
  EXPECT_TRUE(s.ShowBackTracks);
  EXPECT_TRUE(s.ShowSolve);
  EXPECT_TRUE(s.IgnoreMouse);
  EXPECT_EQ(s.MaxCellSize, 40);
  EXPECT_EQ(s.MinCellSize, 2);
  EXPECT_EQ(store.reads,
            (std::vector<std::string>{"GenSpeed", "SolveSpeed", "Algorithm", "ShowBackTracks",
                                      "ShowSolve", "IgnoreMouse", "MaxCellSize", "MinCellSize"}));
}

// The stored values are all different from the forced ones, so a reader that used them would fail
// here. The forced maximum of 4 lies below the forced minimum of 8, so a check that the two are in
// order must not be applied to a preview.
TEST(SaverReaderTest, PreviewForcesItsCellSizesWithoutReadingThem) {
  RecordingStore store;
  store.Put("IgnoreMouse", "False");
  store.Put("MaxCellSize", "20");
  store.Put("MinCellSize", "10");
  const SaverSettings s = ReadSaver(store, ModePreview);
  EXPECT_TRUE(s.IgnoreMouse);
  EXPECT_EQ(s.MaxCellSize, 4);
  EXPECT_EQ(s.MinCellSize, 8);
  EXPECT_EQ(store.reads, (std::vector<std::string>{"GenSpeed", "SolveSpeed", "Algorithm",
                                                   "ShowBackTracks", "ShowSolve"}));
}

// Spaces around a number are ignored, a leading zero does not make it octal ("012" is 12), and a
// flag may be a word or a number, where -1 counts as true because it is not zero.
TEST(SaverReaderTest, StoredTextsConvertWithFractionsKept) {
  RecordingStore store;
  store.Put("GenSpeed", "3.7");
  store.Put("SolveSpeed", " 5 ");
  store.Put("Algorithm", "2.5");
  store.Put("ShowBackTracks", "0");
  store.Put("ShowSolve", "false");
  store.Put("IgnoreMouse", "-1");
  store.Put("MaxCellSize", "012");
  store.Put("MinCellSize", "4");
  const SaverSettings s = ReadSaver(store);
  EXPECT_EQ(s.GenSpeed, 3.7F);
  EXPECT_EQ(s.SolveSpeed, 5.0F);
  EXPECT_EQ(s.Algorithm, 2);
  EXPECT_FALSE(s.ShowBackTracks);
  EXPECT_FALSE(s.ShowSolve);
  EXPECT_TRUE(s.IgnoreMouse);
  EXPECT_EQ(s.MaxCellSize, 12);
  EXPECT_EQ(s.MinCellSize, 4);
}

TEST(SaverReaderTest, UnconvertibleTextsReadAsDefaults) {
  RecordingStore store;
  for (const auto& key : {"GenSpeed", "SolveSpeed", "Algorithm", "ShowBackTracks", "ShowSolve",
                          "IgnoreMouse", "MaxCellSize", "MinCellSize"}) {
    store.Put(key, "garbage");
  }
  const SaverSettings s = ReadSaver(store);
  EXPECT_EQ(s.GenSpeed, 2.0F);
  EXPECT_EQ(s.SolveSpeed, 2.0F);
  EXPECT_EQ(s.Algorithm, 0);
  EXPECT_TRUE(s.ShowBackTracks);
  EXPECT_TRUE(s.ShowSolve);
  EXPECT_TRUE(s.IgnoreMouse);
  EXPECT_EQ(s.MaxCellSize, 40);
  EXPECT_EQ(s.MinCellSize, 2);
}

// An Algorithm that names none of the three generators would leave the grid walled for ever; the
// saver reads it as 0, a random choice, as the dialog shows it. Each of 0 to 3 stays as stored.
TEST(SaverReaderTest, AlgorithmOutsideZeroToThreeReadsAsRandom) {
  // Rounding comes before the range check, with halves going to the even neighbour: "2.5" becomes
  // 2 and stays, "3.5" becomes 4 and so reads as 0, while "3.4" becomes 3. "1e1" is taken as ten,
  // not as a 1 with trailing text.
  const std::pair<const char*, int16_t> cases[] = {
      {"4", 0}, {"-1", 0}, {"1e1", 0}, {"3.5", 0}, {"32767", 0}, {"-32768", 0}, {"0", 0},
      {"1", 1}, {"2", 2},  {"3", 3},   {"2.5", 2}, {"0.5", 0},   {"3.4", 3},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    RecordingStore store;
    store.Put("Algorithm", text);
    EXPECT_EQ(ReadSaver(store).Algorithm, expected);
    // A preview still reads Algorithm, so the same limit has to hold there.
    EXPECT_EQ(ReadSaver(store, ModePreview).Algorithm, expected);
  }
}

// Values that would hang or break the saver are pulled into the range it can run with.
TEST(SaverReaderTest, SpeedsAndCellSizesAreClampedToWhatTheSaverCanRun) {
  struct Case {
    std::string speed;
    float expected_speed;
    std::string cell;
    int16_t expected_cell;
  };
  // Speeds end up within 1 to 10 and cell sizes within 2 to 50, and both limits are themselves
  // allowed. Numbers too large for the field's type count as large, not as unconvertible: "1e999"
  // gives 10 rather than the default 2, and "99999", which does not fit an int16_t, gives 50
  // rather than a wrapped value or the default 40.
  const Case cases[] = {
      {"0", 1.0F, "1", 2},     {"-3", 1.0F, "-40", 2},        {"0.5", 1.0F, "0", 2},
      {"11", 10.0F, "51", 50}, {"1e999", 10.0F, "99999", 50}, {"10", 10.0F, "50", 50},
      {"1", 1.0F, "2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + c.speed + ", cell " + c.cell);
    RecordingStore store;
    store.Put("GenSpeed", c.speed);
    store.Put("SolveSpeed", c.speed);
    store.Put("MaxCellSize", c.cell);
    store.Put("MinCellSize", c.cell);
    const SaverSettings s = ReadSaver(store);
    EXPECT_EQ(s.GenSpeed, c.expected_speed);
    EXPECT_EQ(s.SolveSpeed, c.expected_speed);
    EXPECT_EQ(s.MaxCellSize, c.expected_cell);
    EXPECT_EQ(s.MinCellSize, c.expected_cell);
  }
}

// The smallest cell defaults to 4 here but to 2 in the saver, and ShowSolve is read ahead of
// ShowBackTracks, the reverse of the saver's order. The cell size keys are looked up twice, and
// the result holds each size both as text and as number.
TEST(DialogReaderTest, EmptyStoreGivesTheDialogsDefaultsInKeyOrder) {
  RecordingStore store;
  const DialogSettings d = ReadDialogSettings(store);
  EXPECT_EQ(d.GenSpeed, 2);
  EXPECT_EQ(d.SolveSpeed, 2);
  EXPECT_EQ(d.Algorithm, 0);
  EXPECT_TRUE(d.ShowSolve);
  EXPECT_TRUE(d.ShowBackTracks);
  EXPECT_TRUE(d.IgnoreMouse);
  EXPECT_EQ(d.MaxCellSizeText, "40");
  EXPECT_EQ(d.MinCellSizeText, "4");
  EXPECT_EQ(d.MaxCellSize, 40);
  EXPECT_EQ(d.MinCellSize, 4);
  EXPECT_EQ(store.reads,
            (std::vector<std::string>{"GenSpeed", "SolveSpeed", "Algorithm", "ShowSolve",
                                      "ShowBackTracks", "IgnoreMouse", "MaxCellSize", "MinCellSize",
                                      "MaxCellSize", "MinCellSize"}));
}

// A half goes to the even neighbour, so 2.5 gives 2 while 3.7 gives 4. "012" keeps its zero as
// text although its number is 12; a text that is no number is replaced by the default in both
// forms, so the two cannot disagree.
TEST(DialogReaderTest, SpeedsRoundToWholeNumbersAndCellTextsStayAsStored) {
  RecordingStore store;
  store.Put("GenSpeed", "3.7");
  store.Put("SolveSpeed", "2.5");
  store.Put("ShowSolve", "TRUE");
  store.Put("ShowBackTracks", "False");
  store.Put("MaxCellSize", "012");
  store.Put("MinCellSize", "garbage");
  const DialogSettings d = ReadDialogSettings(store);
  EXPECT_EQ(d.GenSpeed, 4);
  EXPECT_EQ(d.SolveSpeed, 2);
  EXPECT_TRUE(d.ShowSolve);
  EXPECT_FALSE(d.ShowBackTracks);
  EXPECT_EQ(d.MaxCellSizeText, "012");
  EXPECT_EQ(d.MaxCellSize, 12);
  EXPECT_EQ(d.MinCellSizeText, "4");
  EXPECT_EQ(d.MinCellSize, 4);
}

TEST(WriterTest, WritesTheEightKeysInOrderAsPlainTexts) {
  RecordingStore store;
  SaverSettings s;
  s.GenSpeed = 10.0F;
  s.SolveSpeed = 1.0F;
  s.Algorithm = 3;
  s.ShowSolve = false;
  s.ShowBackTracks = true;
  s.IgnoreMouse = false;
  s.MaxCellSize = 50;
  s.MinCellSize = 4;
  EXPECT_EQ(WriteSaverSettings(store, s), std::nullopt);
  // Whole speeds carry no decimal point and flags are spelled True and False. The order is the
  // dialog reader's, with ShowSolve before ShowBackTracks.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"GenSpeed", "10"},     {"SolveSpeed", "1"},        {"Algorithm", "3"},
      {"ShowSolve", "False"}, {"ShowBackTracks", "True"}, {"IgnoreMouse", "False"},
      {"MaxCellSize", "50"},  {"MinCellSize", "4"}};
  EXPECT_EQ(store.writes, expected);
  // All eight as one write, so that the store can replace them in one step.
  EXPECT_EQ(store.batches, 1);
}

TEST(WriterTest, RefusedStoreReportsFailureAndKeepsWhatWasStored) {
  MemoryStore store;
  store.WriteSetting(kApplication, kSection, "GenSpeed", "7");
  // Set only after the seeding write, which would otherwise be refused as well.
  store.refuse_writes = true;
  SaverSettings s;
  const std::optional<StoreFailure> failure = WriteSaverSettings(store, s);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->reason, "writes refused");
  EXPECT_EQ(store.Get("GenSpeed"), "7");
  // One entry means that none of the other seven keys slipped in before the refusal.
  EXPECT_EQ(store.Size(), 1U);
}

}  // namespace
}  // namespace quorvel
