#include "dialogs/frm_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "settings/memory_store.h"
#include "settings/readers.h"

namespace quorvel {
namespace {

using C = OptionsControl;

using KeyTexts = std::vector<std::pair<std::string, std::string>>;

// A store, the process-wide record, and a dialog opened on them.
class OptionsTest : public ::testing::Test {
 protected:
  void Put(std::string_view key, std::string_view text) {
    store.WriteSetting(kApplication, kSection, key, text);
  }
  frmOptions& Open() {
    dialog = std::make_unique<frmOptions>(store, settings);
    return *dialog;
  }
  const ControlState& S(C control) const { return dialog->State(control); }
  // A user typing a text and leaving the box.
  void Type(C box, std::string_view text) {
    dialog->SetText(box, text);
    dialog->Validate(box);
  }
  void ExpectPair(C bar, C box, int16_t value, std::string_view text) const {
    EXPECT_EQ(S(bar).value, value);
    EXPECT_EQ(S(box).text, text);
  }
  // The eight keys with their stored texts, in the order they are written.
  KeyTexts Stored() const {
    KeyTexts all;
    for (const auto* key : {"GenSpeed", "SolveSpeed", "Algorithm", "ShowSolve", "ShowBackTracks",
                            "IgnoreMouse", "MaxCellSize", "MinCellSize"}) {
      all.emplace_back(key, store.Get(key));
    }
    return all;
  }

  MemoryStore store;
  SaverSettings settings;
  std::unique_ptr<frmOptions> dialog;
};

TEST_F(OptionsTest, EmptyStoreOpensOnTheDialogsDefaults) {
  Open();
  ExpectPair(C::sldGenSpeed, C::txtGenSpeed, 2, "2");
  ExpectPair(C::sldSolveSpeed, C::txtSolveSpeed, 2, "2");
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 40, "40");
  ExpectPair(C::sldMinCellSize, C::txtMinCellSize, 4, "4");
  EXPECT_TRUE(S(C::optAlgRandom).selected);
  EXPECT_FALSE(S(C::optAlgDFS).selected || S(C::optAlgPrim).selected ||
               S(C::optAlgKruskal).selected);
  EXPECT_TRUE(S(C::chkIgnoreMouse).checked);
  EXPECT_TRUE(S(C::chkShowSolves).checked);
  EXPECT_TRUE(S(C::chkShowBackTracks).checked);
  EXPECT_TRUE(S(C::chkShowBackTracks).enabled);
  EXPECT_EQ(S(C::cmdApply).text, "Apply");
  EXPECT_EQ(S(C::Label1).text, "Min Cell Size");
  EXPECT_EQ(store.Size(), 0U);
}

TEST_F(OptionsTest, ScrollBarsHaveTheirRangesAndSteps) {
  Open();
  for (const C bar : {C::sldGenSpeed, C::sldSolveSpeed}) {
    EXPECT_EQ(S(bar).min, 1);
    EXPECT_EQ(S(bar).max, 10);
    EXPECT_EQ(S(bar).small_change, 1);
    EXPECT_EQ(S(bar).large_change, 2);
  }
  for (const C bar : {C::sldMinCellSize, C::sldMaxCellSize}) {
    EXPECT_EQ(S(bar).min, 4);
    EXPECT_EQ(S(bar).max, 50);
    EXPECT_EQ(S(bar).small_change, 1);
    EXPECT_EQ(S(bar).large_change, 5);
  }
}

TEST_F(OptionsTest, OkOnAnEmptyStoreStoresTheDefaultsAndEndsTheProgram) {
  Open();
  EXPECT_EQ(dialog->Click(C::cmdOK), DialogOutcome::EndProgram);
  EXPECT_EQ(Stored(), (KeyTexts{{"GenSpeed", "2"},
                                {"SolveSpeed", "2"},
                                {"Algorithm", "0"},
                                {"ShowSolve", "True"},
                                {"ShowBackTracks", "True"},
                                {"IgnoreMouse", "True"},
                                {"MaxCellSize", "40"},
                                {"MinCellSize", "4"}}));
  EXPECT_EQ(settings.GenPause, 2.0F);
  EXPECT_EQ(settings.SolvePause, 2.0F);
}

TEST_F(OptionsTest, SaverStartedAfterOkReadsWhatTheDialogStored) {
  Open();
  dialog->Scroll(C::sldGenSpeed, 7);
  Type(C::txtSolveSpeed, "9");
  dialog->Select(C::optAlgKruskal);
  dialog->SetChecked(C::chkShowSolves, false);
  dialog->SetChecked(C::chkIgnoreMouse, false);
  Type(C::txtMinCellSize, "12");
  dialog->Change(C::sldMaxCellSize, 30);
  ASSERT_EQ(dialog->Click(C::cmdOK), DialogOutcome::EndProgram);

  SaverSettings saver;
  saver.RunMode = ModeSaver;
  ReadSaverSettings(store, saver);
  EXPECT_EQ(saver.GenSpeed, 7.0F);
  EXPECT_EQ(saver.SolveSpeed, 9.0F);
  EXPECT_EQ(saver.Algorithm, 3);
  EXPECT_FALSE(saver.ShowSolve);
  EXPECT_FALSE(saver.ShowBackTracks);
  EXPECT_FALSE(saver.IgnoreMouse);
  EXPECT_EQ(saver.MinCellSize, 12);
  EXPECT_EQ(saver.MaxCellSize, 30);
}

// What Load makes of stored texts: fractions round, halves to even; cell texts stay as stored
// while in range; texts that do not convert read as defaults; numbers outside a bar's range are
// pulled into it, on the bar and on the box.
TEST_F(OptionsTest, LoadFitsStoredTextsToTheControls) {
  struct Case {
    std::string gen, max, min;
    int16_t gen_value;
    std::string gen_text;
    int16_t max_value;
    std::string max_text;
    int16_t min_value;
    std::string min_text;
  };
  const Case cases[] = {
      {"3.7", "012", "4", 4, "4", 12, "012", 4, "4"},
      {"2.5", "40", "5.5", 2, "2", 40, "40", 6, "5.5"},
      {"0", "99", "3", 1, "1", 50, "50", 4, "4"},
      {"99999", "-7", "1e999", 10, "10", 4, "4", 50, "50"},
      {"fast", "big", "", 2, "2", 40, "40", 4, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gen + " / " + c.max + " / " + c.min);
    Put("GenSpeed", c.gen);
    Put("MaxCellSize", c.max);
    Put("MinCellSize", c.min);
    Open();
    ExpectPair(C::sldGenSpeed, C::txtGenSpeed, c.gen_value, c.gen_text);
    ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, c.max_value, c.max_text);
    ExpectPair(C::sldMinCellSize, C::txtMinCellSize, c.min_value, c.min_text);
  }
}

TEST_F(OptionsTest, LoadCopiesTheChoicesIntoSaverSettings) {
  Put("Algorithm", "2");
  Put("ShowSolve", "0");
  Put("ShowBackTracks", "TRUE");
  Put("IgnoreMouse", "false");
  Open();
  EXPECT_TRUE(S(C::optAlgPrim).selected);
  EXPECT_FALSE(S(C::optAlgRandom).selected);
  EXPECT_EQ(settings.Algorithm, 2);
  EXPECT_FALSE(settings.ShowSolve);
  EXPECT_TRUE(settings.ShowBackTracks);
  EXPECT_FALSE(settings.IgnoreMouse);
  EXPECT_FALSE(S(C::chkShowSolves).checked);
  // Disabled because solves are off, but still showing the stored choice.
  EXPECT_FALSE(S(C::chkShowBackTracks).enabled);
  EXPECT_TRUE(S(C::chkShowBackTracks).checked);
  EXPECT_FALSE(S(C::chkIgnoreMouse).checked);
}

TEST_F(OptionsTest, StoredAlgorithmOutOfRangeOpensOnRandomAndOkStoresZero) {
  for (const auto* stored : {"7", "-1", "99999"}) {
    SCOPED_TRACE(stored);
    Put("Algorithm", stored);
    Open();
    EXPECT_TRUE(S(C::optAlgRandom).selected);
    EXPECT_NE(settings.Algorithm, 0);
    dialog->Click(C::cmdOK);
    EXPECT_EQ(store.Get("Algorithm"), "0");
  }
}

TEST_F(OptionsTest, ValidatingASpeedBoxClampsItAndMovesItsBar) {
  struct Case {
    std::string typed;
    std::string text;
    int16_t value;
  };
  // The bar stands at 5 before each typing.
  const Case cases[] = {
      {"0", "1", 1},     {"-5", "1", 1}, {"11", "10", 10}, {"99999", "10", 10}, {"3.7", "3.7", 4},
      {"2.5", "2.5", 2}, {"7", "7", 7},  {"abc", "5", 5},  {"", "5", 5},        {" ", "5", 5},
  };
  Open();
  for (const C box : {C::txtGenSpeed, C::txtSolveSpeed}) {
    const C bar = box == C::txtGenSpeed ? C::sldGenSpeed : C::sldSolveSpeed;
    for (const Case& c : cases) {
      SCOPED_TRACE("typed \"" + c.typed + "\"");
      dialog->Scroll(bar, 5);
      Type(box, c.typed);
      ExpectPair(bar, box, c.value, c.text);
    }
  }
}

TEST_F(OptionsTest, ValidatingACellBoxClampsItIntoFourToFifty) {
  struct Case {
    std::string typed;
    std::string in_min_box;  // what the minimum box shows after typing into it
    std::string in_max_box;
  };
  // Minimum 4 and maximum 50 before each typing, so the coupling stays out of the way; a text
  // that is not a number takes back its bar's number.
  const Case cases[] = {
      {"3", "4", "4"},       {"0", "4", "4"},    {"-3", "4", "4"}, {"51", "50", "50"},
      {"99999", "50", "50"}, {"20", "20", "20"}, {"x", "4", "50"}, {"", "4", "50"},
  };
  Open();
  for (const Case& c : cases) {
    for (const C box : {C::txtMinCellSize, C::txtMaxCellSize}) {
      SCOPED_TRACE("typed \"" + c.typed + "\"");
      Type(C::txtMinCellSize, "4");
      Type(C::txtMaxCellSize, "50");
      Type(box, c.typed);
      const std::string& text = box == C::txtMinCellSize ? c.in_min_box : c.in_max_box;
      const C bar = box == C::txtMinCellSize ? C::sldMinCellSize : C::sldMaxCellSize;
      ExpectPair(bar, box, static_cast<int16_t>(std::stoi(text)), text);
    }
  }
}

TEST_F(OptionsTest, TheEditedCellSizeDragsTheOtherAlong) {
  Open();
  // Typing a maximum below the minimum pulls the minimum down to it.
  Type(C::txtMinCellSize, "20");
  Type(C::txtMaxCellSize, "10");
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 10, "10");
  ExpectPair(C::sldMinCellSize, C::txtMinCellSize, 10, "10");
  // Dragging the minimum above the maximum pushes the maximum up to it.
  dialog->Scroll(C::sldMinCellSize, 30);
  ExpectPair(C::sldMinCellSize, C::txtMinCellSize, 30, "30");
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 30, "30");
  // Typing a minimum above the maximum pushes the maximum up.
  Type(C::txtMinCellSize, "45");
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 45, "45");
  // Dragging the maximum below the minimum pulls the minimum down.
  dialog->Scroll(C::sldMaxCellSize, 8);
  ExpectPair(C::sldMinCellSize, C::txtMinCellSize, 8, "8");
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 8, "8");
  // Equal values stay as they are; a clamped typing couples with its clamped value.
  Type(C::txtMaxCellSize, "8");
  ExpectPair(C::sldMinCellSize, C::txtMinCellSize, 8, "8");
  Type(C::txtMaxCellSize, "1");
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 4, "4");
  ExpectPair(C::sldMinCellSize, C::txtMinCellSize, 4, "4");
}

TEST_F(OptionsTest, TypedValueIsValidatedBeforeAButtonActs) {
  Open();
  dialog->SetText(C::txtMaxCellSize, "99");
  dialog->SetText(C::txtGenSpeed, "0");  // the focus moved on: the cell box is validated
  EXPECT_EQ(S(C::txtMaxCellSize).text, "50");
  EXPECT_EQ(dialog->Click(C::cmdApply), DialogOutcome::Stay);
  EXPECT_EQ(S(C::txtGenSpeed).text, "1");
  EXPECT_EQ(store.Get("GenSpeed"), "1");
  EXPECT_EQ(store.Get("MaxCellSize"), "50");

  dialog->SetText(C::txtMinCellSize, "60");
  EXPECT_EQ(dialog->Click(C::cmdOK), DialogOutcome::EndProgram);
  EXPECT_EQ(store.Get("MinCellSize"), "50");
  EXPECT_EQ(store.Get("MaxCellSize"), "50");

  // A box the view validates itself before the click comes out the same.
  Open();
  dialog->SetText(C::txtMinCellSize, "garbage");
  dialog->Validate(C::txtMinCellSize);
  dialog->Click(C::cmdOK);
  EXPECT_EQ(store.Get("MinCellSize"), "50");
}

// The mended behaviour: however a bar's value changes, its box follows and the coupling applies,
// so what OK stores is what the dialog shows.
TEST_F(OptionsTest, EveryChangeOfABarUpdatesItsBoxAndCouples) {
  Open();
  dialog->Change(C::sldMaxCellSize, 45);
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 45, "45");
  dialog->Change(C::sldGenSpeed, 9);
  ExpectPair(C::sldGenSpeed, C::txtGenSpeed, 9, "9");
  dialog->Change(C::sldMinCellSize, 48);
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 48, "48");
  dialog->Change(C::sldMaxCellSize, 99);  // a bar never leaves its range
  ExpectPair(C::sldMaxCellSize, C::txtMaxCellSize, 50, "50");
  dialog->Change(C::sldMaxCellSize, 6);
  ExpectPair(C::sldMinCellSize, C::txtMinCellSize, 6, "6");
  dialog->Click(C::cmdOK);
  EXPECT_EQ(store.Get("GenSpeed"), "9");
  EXPECT_EQ(store.Get("MaxCellSize"), "6");
  EXPECT_EQ(store.Get("MinCellSize"), "6");
}

TEST_F(OptionsTest, ShowSolvesControlsShowBackTracks) {
  Open();
  dialog->SetChecked(C::chkShowSolves, false);
  EXPECT_FALSE(S(C::chkShowBackTracks).enabled);
  EXPECT_FALSE(S(C::chkShowBackTracks).checked);
  dialog->SetChecked(C::chkShowBackTracks, true);  // a disabled box takes no input
  EXPECT_FALSE(S(C::chkShowBackTracks).checked);
  dialog->SetChecked(C::chkShowSolves, true);
  EXPECT_TRUE(S(C::chkShowBackTracks).enabled);
  EXPECT_FALSE(S(C::chkShowBackTracks).checked);
  dialog->SetChecked(C::chkShowBackTracks, true);
  EXPECT_TRUE(S(C::chkShowBackTracks).checked);
  dialog->SetChecked(C::chkIgnoreMouse, false);
  EXPECT_FALSE(S(C::chkIgnoreMouse).checked);
  EXPECT_TRUE(S(C::chkShowBackTracks).enabled);
}

TEST_F(OptionsTest, ApplyThenCancelKeepsWhatApplyStored) {
  Open();
  dialog->Scroll(C::sldSolveSpeed, 6);
  EXPECT_EQ(dialog->Click(C::cmdApply), DialogOutcome::Stay);
  const KeyTexts applied = Stored();
  EXPECT_EQ(store.Get("SolveSpeed"), "6");
  dialog->Scroll(C::sldSolveSpeed, 9);
  dialog->Select(C::optAlgDFS);
  EXPECT_EQ(dialog->Click(C::cmdCancel), DialogOutcome::EndProgram);
  EXPECT_EQ(Stored(), applied);
}

TEST_F(OptionsTest, CloseBoxEndsTheProgramWithoutStoring) {
  Open();
  dialog->Scroll(C::sldSolveSpeed, 9);
  EXPECT_EQ(dialog->QueryUnload(), DialogOutcome::EndProgram);
  EXPECT_EQ(store.Size(), 0U);
}

TEST_F(OptionsTest, AboutAsksForTheAboutBoxAndStoresNothing) {
  Open();
  EXPECT_EQ(dialog->Click(C::cmdAbout), DialogOutcome::ShowAbout);
  EXPECT_EQ(store.Size(), 0U);
}

// A refused save is reported, on OK and Apply alike, and the dialog stays open with the user's
// values; once the store takes writes again, OK stores them and ends.
TEST_F(OptionsTest, StoreThatRefusesIsReportedLosesNothingAndTheDialogStays) {
  Put("GenSpeed", "7");
  Open();
  store.refuse_writes = true;
  dialog->Scroll(C::sldGenSpeed, 3);
  for (const C button : {C::cmdApply, C::cmdOK}) {
    EXPECT_EQ(dialog->Click(button), DialogOutcome::ShowSaveFailure);
    EXPECT_EQ(dialog->SaveFailure(), "The settings could not be saved to memory: writes refused.");
    EXPECT_EQ(store.Get("GenSpeed"), "7");
    EXPECT_EQ(store.Size(), 1U);
    EXPECT_EQ(S(C::sldGenSpeed).value, 3);
  }
  dialog->Scroll(C::sldGenSpeed, 4);
  EXPECT_EQ(S(C::txtGenSpeed).text, "4");
  store.refuse_writes = false;
  EXPECT_EQ(dialog->Click(C::cmdOK), DialogOutcome::EndProgram);
  EXPECT_EQ(store.Get("GenSpeed"), "4");
  EXPECT_EQ(dialog->SaveFailure(), "");
}

TEST_F(OptionsTest, EchoesOfTheViewsOwnRefreshChangeNothing) {
  Open();
  dialog->SetText(C::txtGenSpeed, "7");
  const uint32_t revision = dialog->Revision();
  // A refresh writes the model's own values back into the widgets, which report them again.
  dialog->SetText(C::txtGenSpeed, "7");
  dialog->Change(C::sldGenSpeed, S(C::sldGenSpeed).value);
  dialog->SetChecked(C::chkIgnoreMouse, S(C::chkIgnoreMouse).checked);
  dialog->Select(C::optAlgRandom);
  EXPECT_EQ(dialog->Revision(), revision);
  EXPECT_EQ(S(C::txtGenSpeed).text, "7");
  dialog->Validate(C::txtGenSpeed);
  EXPECT_NE(dialog->Revision(), revision);
  ExpectPair(C::sldGenSpeed, C::txtGenSpeed, 7, "7");
}

TEST_F(OptionsTest, EveryControlIsFoundByItsName) {
  Open();
  std::set<std::string_view> names;
  std::size_t index = 0;
  for (const auto& c : frmOptions::Layout()) {
    EXPECT_EQ(static_cast<std::size_t>(c.id), index++) << c.name;
    EXPECT_EQ(dialog->State(c.name), &dialog->State(c.id)) << c.name;
    names.insert(c.name);
  }
  EXPECT_EQ(names.size(), kOptionsControlCount);
  EXPECT_EQ(dialog->State("txtNothing"), nullptr);
}

}  // namespace
}  // namespace quorvel
