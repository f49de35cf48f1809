// frmOptions: the options dialog as a toolkit-independent model.
//
// How a view uses it:
//   frmOptions dialog(store, settings);              // runs Load: the controls hold the settings
//   for (const auto& c : frmOptions::Layout()) ...   // build one widget per row, in this order
//                                                    // (also the tab order); sizes in twips
//   const ControlState& s = dialog.State(c.id);      // text, value, checked, selected, enabled,
//                                                    // and a scroll bar's range and steps
//   Position the window with CentredPosition() (the last step of Load is the view's).
// Forward each user action as one call, then re-read State() of every control and update the
// widgets (Revision() changes whenever any state changed, so a view may skip an idle refresh):
//   thumb drag of a scroll bar        Scroll(bar, value)
//   any other change of a bar's value Change(bar, value)   (arrows, track, keyboard)
//   text typed into a text box        SetText(box, text)   (the whole new text)
//   focus leaving a text box          Validate(box)
//   a check box toggled               SetChecked(box, checked)
//   an option button chosen           Select(option)
//   a button pressed (Escape: Cancel) Click(button)        -> DialogOutcome
//   the window's close box            QueryUnload()        -> DialogOutcome
// The setters ignore a value equal to the current one and any change to a disabled control, so a
// view may forward the echoes of its own refresh without harm. Any event on another control first
// validates a text box that was typed into and not yet validated, as the focus moving would, so
// a typed number is clamped before a bar moves or a button acts even where the toolkit keeps the
// focus in the box. On EndProgram the view ends the program itself; on ShowAbout it shows a fresh
// frmAbout modally and comes back; on ShowSaveFailure (OK or Apply could not store the settings)
// it shows SaveFailure() in a message box titled kSaveFailureTitle and the dialog stays open
// with the user's values. Nothing here throws or shows a window.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dialogs/dialog_layout.h"
#include "dialogs/dialog_outcome.h"
#include "settings/saver_settings.h"
#include "settings/store.h"

namespace quorvel {

enum class OptionsControl : uint8_t {
  chkIgnoreMouse,
  chkShowSolves,
  chkShowBackTracks,
  Frame1,
  optAlgRandom,
  optAlgDFS,
  optAlgPrim,
  optAlgKruskal,
  Label3,
  sldGenSpeed,
  txtGenSpeed,
  Label6,
  sldSolveSpeed,
  txtSolveSpeed,
  Label1,
  sldMinCellSize,
  txtMinCellSize,
  Label2,
  sldMaxCellSize,
  txtMaxCellSize,
  cmdOK,
  cmdApply,
  cmdAbout,
  cmdCancel,
};
constexpr std::size_t kOptionsControlCount = 24;

// The live state of one control; only the fields of its kind mean anything.
struct ControlState {
  std::string text;  // caption, or a text box's text
  bool enabled = true;
  bool checked = false;   // check box
  bool selected = false;  // option button
  int16_t value = 0;      // scroll bar
  int16_t min = 0;
  int16_t max = 0;
  int16_t small_change = 0;  // an arrow button or an arrow key
  int16_t large_change = 0;  // a click in the track or Page Up/Down
};

class frmOptions {
 public:
  static constexpr DialogFrame kFrame{"Options", 4575, 4125};
  static constexpr std::string_view kSaveFailureTitle = "Settings Not Saved";

  // Creating the dialog runs its Load handling.
  frmOptions(SettingsStore& store, SaverSettings& settings);

  // Every control, in the order of OptionsControl.
  static std::span<const ControlLayout<OptionsControl>> Layout();

  const ControlState& State(OptionsControl control) const {
    return controls_[static_cast<std::size_t>(control)];
  }
  // By name ("txtGenSpeed"); nullptr for a name that is not a control of the dialog.
  const ControlState* State(std::string_view name) const;
  uint32_t Revision() const { return revision_; }

  void Scroll(OptionsControl bar, int16_t value);
  void Change(OptionsControl bar, int16_t value);
  void SetText(OptionsControl box, std::string_view text);
  void Validate(OptionsControl box);
  void SetChecked(OptionsControl box, bool checked);
  void Select(OptionsControl option);
  DialogOutcome Click(OptionsControl button);
  DialogOutcome QueryUnload();

  // Takes the controls into SaverSettings and stores the eight keys as one write. False when the
  // store refused, which keeps what it held: SaveFailure() then names the place and the reason,
  // and the same text goes to stderr as one line.
  bool SetOptions();
  const std::string& SaveFailure() const { return save_failure_; }

 private:
  ControlState& Mutable(OptionsControl control) {
    return controls_[static_cast<std::size_t>(control)];
  }
  void Load();
  void SetControlText(OptionsControl control, std::string text);
  void SetBarValue(OptionsControl bar, int16_t value);  // clamped into the bar's range
  void SetCheck(OptionsControl box, bool checked);
  void SetEnabled(OptionsControl control, bool enabled);
  void SelectOption(OptionsControl option);
  // The whole number in a text box, or its bar's value when the text holds none.
  int16_t BoxNumber(OptionsControl box) const;
  void ValidatePending();
  void ApplyScroll(OptionsControl bar);
  void ValidateBox(OptionsControl box);
  void chkShowSolves_Click();

  SettingsStore& store_;
  SaverSettings& settings_;
  std::array<ControlState, kOptionsControlCount> controls_{};
  std::array<bool, kOptionsControlCount> typed_{};  // text boxes typed into since validated
  uint32_t revision_ = 0;
  std::string save_failure_;
};

}  // namespace quorvel
