/*
 * Runs the options dialog as state without widgets: events come in as method calls, change the
 * control states, and come back as a DialogOutcome where the view has to act. Load fills the
 * controls from the store, and SetOptions gathers them into settings_ and writes them back. Each
 * scroll bar is paired with a text box; scrolling updates the box at once, while typed text waits,
 * flagged in typed_, until the box is validated. Other accepted input validates pending text
 * first, so later steps see numbers in range. The setters raise revision_ only when a state really
 * changes.
 */
#include "dialogs/frm_options.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <optional>

#include "settings/conversions.h"
#include "settings/readers.h"
#include "settings/writer.h"

namespace quorvel {
namespace {

using C = OptionsControl;
using K = ControlKind;

constexpr float kPauseSeconds = 2.0F;
constexpr int16_t kLowestSpeed = 1;
constexpr int16_t kHighestSpeed = 10;
constexpr int16_t kSpeedLargeChange = 2;
constexpr int16_t kSpeedDesignValue = 3;
constexpr int16_t kSmallestCell = 4;
constexpr int16_t kLargestCell = 50;
constexpr int16_t kCellLargeChange = 5;
constexpr int16_t kMinCellDesignValue = 4;
constexpr int16_t kMaxCellDesignValue = 40;
constexpr int16_t kSmallChange = 1;

// The rows must stand in the order of the OptionsControl values, because KindOf uses the id as an
// index into this table.
constexpr std::array<ControlLayout<C>, kOptionsControlCount> kLayout{{
    {C::chkIgnoreMouse, "chkIgnoreMouse", K::CheckBox, "Ignore Mouse", 120, 120, 2055, 255, {}},
    {C::chkShowSolves, "chkShowSolves", K::CheckBox, "Show Solves", 120, 360, 2055, 315, {}},
    {C::chkShowBackTracks,
     "chkShowBackTracks",
     K::CheckBox,
     "Show BackTracks",
     360,
     600,
     1815,
     315,
     {}},
    {C::Frame1, "Frame1", K::Frame, "Algorithm", 2400, 240, 2055, 1695, {}},
    {C::optAlgRandom, "optAlgRandom", K::OptionButton, "Random", 120, 240, 1695, 255, C::Frame1},
    {C::optAlgDFS, "optAlgDFS", K::OptionButton, "Depth First Search", 120, 600, 1695, 255,
     C::Frame1},
    {C::optAlgPrim, "optAlgPrim", K::OptionButton, "Prim", 120, 960, 1695, 255, C::Frame1},
    {C::optAlgKruskal, "optAlgKruskal", K::OptionButton, "Kruskal", 120, 1320, 1695, 255,
     C::Frame1},
    {C::Label3, "Label3", K::Label, "Maze Generation Speed", 120, 960, 1935, 255, {}},
    {C::sldGenSpeed, "sldGenSpeed", K::ScrollBar, "", 120, 1200, 1695, 255, {}},
    {C::txtGenSpeed, "txtGenSpeed", K::TextBox, "3", 1920, 1200, 375, 285, {}},
    {C::Label6, "Label6", K::Label, "Maze Solve Speed", 120, 1560, 1935, 255, {}},
    {C::sldSolveSpeed, "sldSolveSpeed", K::ScrollBar, "", 120, 1800, 1695, 255, {}},
    {C::txtSolveSpeed, "txtSolveSpeed", K::TextBox, "3", 1920, 1800, 375, 285, {}},
    {C::Label1, "Label1", K::Label, "Min Cell Size", 1560, 2160, 1335, 255, {}, true},
    {C::sldMinCellSize, "sldMinCellSize", K::ScrollBar, "", 120, 2400, 3855, 255, {}},
    {C::txtMinCellSize, "txtMinCellSize", K::TextBox, "4", 4080, 2400, 375, 285, {}},
    {C::Label2, "Label2", K::Label, "Max Cell Size", 1560, 2760, 1335, 255, {}, true},
    {C::sldMaxCellSize, "sldMaxCellSize", K::ScrollBar, "", 120, 3000, 3855, 255, {}},
    {C::txtMaxCellSize, "txtMaxCellSize", K::TextBox, "40", 4080, 3000, 375, 285, {}},
    {C::cmdOK, "cmdOK", K::Button, "OK", 90, 3480, 975, 375, {}},
    {C::cmdApply, "cmdApply", K::Button, "Apply", 1200, 3480, 975, 375, {}},
    {C::cmdAbout, "cmdAbout", K::Button, "About", 2400, 3480, 975, 375, {}},
    {C::cmdCancel, "cmdCancel", K::Button, "Cancel", 3480, 3480, 975, 375, {}, false, false, true},
}};

// A scroll bar, the text box that shows its number, and the range both keep to.
struct Pair {
  OptionsControl bar;
  OptionsControl box;
  int16_t low;
  int16_t high;
  // Selects the larger page step and makes validation keep the minimum and maximum sizes in order;
  // speeds are independent of each other.
  bool is_cell_size;
};

constexpr std::array<Pair, 4> kPairs{{
    {C::sldGenSpeed, C::txtGenSpeed, kLowestSpeed, kHighestSpeed, false},
    {C::sldSolveSpeed, C::txtSolveSpeed, kLowestSpeed, kHighestSpeed, false},
    {C::sldMinCellSize, C::txtMinCellSize, kSmallestCell, kLargestCell, true},
    {C::sldMaxCellSize, C::txtMaxCellSize, kSmallestCell, kLargestCell, true},
}};

// The position is the stored Algorithm number: 0 Random, 1 depth first, 2 Prim, 3 Kruskal. Load
// indexes with it and SetOptions stores it, so reordering would change the meaning of saved
// settings.
constexpr std::array<OptionsControl, 4> kAlgorithmOptions = {C::optAlgRandom, C::optAlgDFS,
                                                             C::optAlgPrim, C::optAlgKruskal};

// Finds the pair from either of its members, the bar or the box; a control in no pair gives
// nullopt.
std::optional<Pair> PairOf(OptionsControl control) {
  for (const Pair& p : kPairs) {
    if (p.bar == control || p.box == control) return p;
  }
  return std::nullopt;
}

[[maybe_unused]] ControlKind KindOf(OptionsControl control) {
  return kLayout[static_cast<std::size_t>(control)].kind;
}

}  // namespace

frmOptions::frmOptions(SettingsStore& store, SaverSettings& settings)
    : store_(store), settings_(settings) {
  // The design values, which Load then replaces with the settings.
  for (const auto& c : kLayout) Mutable(c.id).text = std::string(c.caption);
  // The ranges must be set before Load runs, since SetBarValue clamps to the bar's own min and
  // max.
  for (const Pair& p : kPairs) {
    ControlState& bar = Mutable(p.bar);
    bar.min = p.low;
    bar.max = p.high;
    bar.small_change = kSmallChange;
    bar.large_change = p.is_cell_size ? kCellLargeChange : kSpeedLargeChange;
  }
  Mutable(C::sldGenSpeed).value = kSpeedDesignValue;
  Mutable(C::sldSolveSpeed).value = kSpeedDesignValue;
  Mutable(C::sldMinCellSize).value = kMinCellDesignValue;
  Mutable(C::sldMaxCellSize).value = kMaxCellDesignValue;
  Mutable(C::chkIgnoreMouse).checked = true;
  Mutable(C::chkShowSolves).checked = true;
  Mutable(C::chkShowBackTracks).checked = true;
  Mutable(C::optAlgRandom).selected = true;
  Load();
}

std::span<const ControlLayout<OptionsControl>> frmOptions::Layout() {
  return kLayout;
}

// Looks the name up in the layout table, case-sensitively; a name without a row gives nullptr, so
// callers must test the result.
const ControlState* frmOptions::State(std::string_view name) const {
  for (const auto& c : kLayout) {
    if (c.name == name) return &State(c.id);
  }
  return nullptr;
}

// Copies the algorithm and the three check box values into settings_ right away; the speeds and
// cell sizes go to the controls alone and reach settings_ in SetOptions.
void frmOptions::Load() {
  const DialogSettings stored = ReadDialogSettings(store_);
  // A stored number outside a bar's range is pulled into it, on the bar and on its box.
  SetBarValue(C::sldGenSpeed, stored.GenSpeed);
  // Reads the number back from the bar, so a stored speed of 15 shows as 10 in the box too.
  SetControlText(C::txtGenSpeed, Int16ToText(State(C::sldGenSpeed).value));
  SetBarValue(C::sldSolveSpeed, stored.SolveSpeed);
  SetControlText(C::txtSolveSpeed, Int16ToText(State(C::sldSolveSpeed).value));

  // A value outside 0 to 3 selects no button here, so the design's Random stays selected.
  settings_.Algorithm = stored.Algorithm;
  // The sign is tested before the cast, which would turn a negative number into a huge index.
  if (stored.Algorithm >= 0 &&
      static_cast<std::size_t>(stored.Algorithm) < kAlgorithmOptions.size()) {
    SelectOption(kAlgorithmOptions[static_cast<std::size_t>(stored.Algorithm)]);
  }

  settings_.ShowSolve = stored.ShowSolve;
  SetCheck(C::chkShowSolves, stored.ShowSolve);
  if (!stored.ShowSolve) SetEnabled(C::chkShowBackTracks, false);
  settings_.ShowBackTracks = stored.ShowBackTracks;
  SetCheck(C::chkShowBackTracks, stored.ShowBackTracks);
  settings_.IgnoreMouse = stored.IgnoreMouse;
  SetCheck(C::chkIgnoreMouse, stored.IgnoreMouse);

  // The boxes get the stored texts as they stand ("012" stays "012") while they are in range.
  const auto cell_text = [](const std::string& text, int16_t number) {
    // A stored "60" is replaced by "50", while "012" is in range and keeps its spelling.
    const int16_t fitted = std::clamp(number, kSmallestCell, kLargestCell);
    return fitted == number ? text : Int16ToText(fitted);
  };
  SetControlText(C::txtMaxCellSize, cell_text(stored.MaxCellSizeText, stored.MaxCellSize));
  SetControlText(C::txtMinCellSize, cell_text(stored.MinCellSizeText, stored.MinCellSize));
  SetBarValue(C::sldMaxCellSize, stored.MaxCellSize);
  SetBarValue(C::sldMinCellSize, stored.MinCellSize);
}

void frmOptions::SetControlText(OptionsControl control, std::string text) {
  ControlState& s = Mutable(control);
  if (s.text == text) return;
  s.text = std::move(text);
  ++revision_;
}

// Compares after clamping, so a speed bar already at 10 that is given 15 counts as unchanged and
// revision_ stays put.
void frmOptions::SetBarValue(OptionsControl bar, int16_t value) {
  ControlState& s = Mutable(bar);
  const int16_t fitted = std::clamp(value, s.min, s.max);
  if (s.value == fitted) return;
  s.value = fitted;
  ++revision_;
}

void frmOptions::SetCheck(OptionsControl box, bool checked) {
  ControlState& s = Mutable(box);
  if (s.checked == checked) return;
  s.checked = checked;
  ++revision_;
}

void frmOptions::SetEnabled(OptionsControl control, bool enabled) {
  ControlState& s = Mutable(control);
  if (s.enabled == enabled) return;
  s.enabled = enabled;
  ++revision_;
}

// Clears the other buttons in the same pass that sets this one. Moving from Random to Prim changes
// two states and so raises revision_ by two.
void frmOptions::SelectOption(OptionsControl option) {
  for (const OptionsControl o : kAlgorithmOptions) {
    ControlState& s = Mutable(o);
    if (s.selected == (o == option)) continue;
    s.selected = o == option;
    ++revision_;
  }
}

// Reads the number in a box, falling back to its bar's value when the text holds none: with "abc"
// in the box and the bar at 7 the result is 7. The text itself is left alone.
int16_t frmOptions::BoxNumber(OptionsControl box) const {
  const std::optional<Pair> pair = PairOf(box);
  assert(pair && pair->box == box);
  return TextToInt16(State(box).text).value_or(State(pair->bar).value);
}

// Validates the box typed into since its last validation. SetText settles the other boxes before
// it sets a flag, so at most one is pending here.
void frmOptions::ValidatePending() {
  for (const Pair& p : kPairs) {
    if (typed_[static_cast<std::size_t>(p.box)]) Validate(p.box);
  }
}

// Pending text is settled before the bar moves. In the other order, text typed into this bar's own
// box would pull the bar back to the typed number.
void frmOptions::Scroll(OptionsControl bar, int16_t value) {
  assert(KindOf(bar) == ControlKind::ScrollBar);
  if (!State(bar).enabled) return;
  ValidatePending();
  SetBarValue(bar, value);
  ApplyScroll(bar);
}

void frmOptions::Change(OptionsControl bar, int16_t value) {
  assert(KindOf(bar) == ControlKind::ScrollBar);
  const ControlState& s = State(bar);
  // The clamped value is compared, so 12 sent to a speed bar standing at 10 does nothing, and
  // pending text stays pending too.
  if (!s.enabled || std::clamp(value, s.min, s.max) == s.value) return;
  // Arrows, track and keyboard do what a thumb drag does, so the box always shows the bar's
  // number and OK stores what the dialog shows.
  Scroll(bar, value);
}

// Writes the bar's number into its box, then keeps the minimum size from exceeding the maximum.
// With sizes 20 and 40, scrolling the maximum to 15 sets the minimum's box and bar to 15 as well.
void frmOptions::ApplyScroll(OptionsControl bar) {
  const std::optional<Pair> p = PairOf(bar);
  assert(p && p->bar == bar);
  SetControlText(p->box, Int16ToText(State(bar).value));
  if (bar == C::sldMaxCellSize && BoxNumber(C::txtMaxCellSize) < BoxNumber(C::txtMinCellSize)) {
    SetControlText(C::txtMinCellSize, State(C::txtMaxCellSize).text);
    SetBarValue(C::sldMinCellSize, State(C::sldMaxCellSize).value);
  } else if (bar == C::sldMinCellSize &&
             BoxNumber(C::txtMinCellSize) > BoxNumber(C::txtMaxCellSize)) {
    SetControlText(C::txtMaxCellSize, State(C::txtMinCellSize).text);
    SetBarValue(C::sldMaxCellSize, State(C::sldMinCellSize).value);
  }
}

// Stores typed text unchecked and leaves the bar where it is. Clamping at once would spoil a
// half-typed number: the "1" of "12" in a cell size box would become "4".
void frmOptions::SetText(OptionsControl box, std::string_view text) {
  assert(KindOf(box) == ControlKind::TextBox);
  if (!State(box).enabled || State(box).text == text) return;
  // Typing into another box means the focus left the one typed into before.
  for (const Pair& p : kPairs) {
    if (p.box != box && typed_[static_cast<std::size_t>(p.box)]) Validate(p.box);
  }
  SetControlText(box, std::string(text));
  typed_[static_cast<std::size_t>(box)] = true;
}

// The flag is dropped along with the check, so ValidatePending does not validate the same text
// again.
void frmOptions::Validate(OptionsControl box) {
  assert(KindOf(box) == ControlKind::TextBox);
  typed_[static_cast<std::size_t>(box)] = false;
  ValidateBox(box);
}

// Brings the box's text into range first, then moves the bar to match: a speed of "25" becomes
// "10" and "0" becomes "1". Text already in range keeps its spelling.
void frmOptions::ValidateBox(OptionsControl box) {
  const std::optional<Pair> p = PairOf(box);
  assert(p && p->box == box);
  // A text that holds no number (empty, letters) takes back the bar's number.
  if (!TextToInt16(State(box).text)) SetControlText(box, Int16ToText(State(p->bar).value));
  if (BoxNumber(box) > p->high) SetControlText(box, Int16ToText(p->high));
  if (BoxNumber(box) < p->low) SetControlText(box, Int16ToText(p->low));
  if (!p->is_cell_size) {
    SetBarValue(p->bar, BoxNumber(box));
    return;
  }
  // The value being edited wins: a maximum below the minimum drags the minimum down with it, a
  // minimum above the maximum drags the maximum up.
  if (box == C::txtMaxCellSize && BoxNumber(C::txtMaxCellSize) < BoxNumber(C::txtMinCellSize)) {
    // The edited text was clamped above and both sizes share one range, so the copy needs no
    // clamping of its own.
    SetControlText(C::txtMinCellSize, State(C::txtMaxCellSize).text);
  } else if (box == C::txtMinCellSize &&
             BoxNumber(C::txtMinCellSize) > BoxNumber(C::txtMaxCellSize)) {
    SetControlText(C::txtMaxCellSize, State(C::txtMinCellSize).text);
  }
  // Both bars are set whichever box was edited, because the other box may just have been dragged
  // along.
  SetBarValue(C::sldMaxCellSize, BoxNumber(C::txtMaxCellSize));
  SetBarValue(C::sldMinCellSize, BoxNumber(C::txtMinCellSize));
}

void frmOptions::SetChecked(OptionsControl box, bool checked) {
  assert(KindOf(box) == ControlKind::CheckBox);
  if (!State(box).enabled || State(box).checked == checked) return;
  ValidatePending();
  // The new state must be in place before chkShowSolves_Click, which reads it to decide what to do
  // with Show BackTracks.
  SetCheck(box, checked);
  if (box == C::chkShowSolves) chkShowSolves_Click();
}

void frmOptions::chkShowSolves_Click() {
  // Checking Show Solves again enables Show BackTracks but leaves it unchecked.
  if (State(C::chkShowSolves).checked) {
    SetEnabled(C::chkShowBackTracks, true);
  } else {
    // The check is cleared as well as the box disabled, because SetOptions stores the checked
    // state without asking whether the box is enabled.
    SetEnabled(C::chkShowBackTracks, false);
    SetCheck(C::chkShowBackTracks, false);
  }
}

// Choosing the button already selected returns early and leaves pending text unvalidated.
void frmOptions::Select(OptionsControl option) {
  assert(KindOf(option) == ControlKind::OptionButton);
  if (!State(option).enabled || State(option).selected) return;
  ValidatePending();
  SelectOption(option);
}

DialogOutcome frmOptions::Click(OptionsControl button) {
  assert(KindOf(button) == ControlKind::Button);
  // The box the focus leaves for the button is validated before the button acts.
  ValidatePending();
  switch (button) {
    case C::cmdOK:
      // The program ends only after a successful save; on failure the dialog stays open with its
      // values.
      return SetOptions() ? DialogOutcome::EndProgram : DialogOutcome::ShowSaveFailure;
    case C::cmdApply:
      return SetOptions() ? DialogOutcome::Stay : DialogOutcome::ShowSaveFailure;
    case C::cmdAbout:
      return DialogOutcome::ShowAbout;
    case C::cmdCancel:
      return DialogOutcome::EndProgram;
    default:
      return DialogOutcome::Stay;
  }
}

DialogOutcome frmOptions::QueryUnload() {
  // The close box is Cancel: nothing is stored.
  return DialogOutcome::EndProgram;
}

// Gathers the controls into settings_ and writes them to the store, returning false if the store
// refuses. Coming from Click, the validation finds nothing pending. settings_ takes the new values
// before the write, so it holds them even when saving fails.
bool frmOptions::SetOptions() {
  ValidatePending();
  settings_.SolvePause = kPauseSeconds;
  settings_.GenPause = kPauseSeconds;
  // The bars can stand for the speed boxes here, because validation has already moved each to its
  // box's number.
  settings_.GenSpeed = static_cast<float>(State(C::sldGenSpeed).value);
  settings_.SolveSpeed = static_cast<float>(State(C::sldSolveSpeed).value);
  // Four separate tests; with none selected Algorithm keeps its value.
  for (std::size_t i = 0; i < kAlgorithmOptions.size(); ++i) {
    if (State(kAlgorithmOptions[i]).selected) settings_.Algorithm = static_cast<int16_t>(i);
  }
  settings_.ShowSolve = State(C::chkShowSolves).checked;
  settings_.ShowBackTracks = State(C::chkShowBackTracks).checked;
  settings_.IgnoreMouse = State(C::chkIgnoreMouse).checked;
  settings_.MaxCellSize = BoxNumber(C::txtMaxCellSize);
  settings_.MinCellSize = BoxNumber(C::txtMinCellSize);
  // A store that refuses (a read-only folder, a full disk) keeps its old texts; the user is told,
  // and the dialog keeps the values so that nothing typed is lost.
  const std::optional<StoreFailure> failure = WriteSaverSettings(store_, settings_);
  if (!failure) {
    // An earlier failure's message must not outlive a save that worked.
    save_failure_.clear();
    return true;
  }
  // Kept for the message box that the ShowSaveFailure outcome asks for; the same text also goes to
  // stderr.
  save_failure_ =
      "The settings could not be saved to " + failure->where + ": " + failure->reason + ".";
  std::fprintf(stderr, "quorvel: %s\n", save_failure_.c_str());
  return false;
}

}  // namespace quorvel
