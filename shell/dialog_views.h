// The views of the options dialog and the about box, as a backend host drives
// them. The host's event pump runs the toolkit without blocking (its callbacks only record what
// happened) and then lets the views hand what was recorded to the dialog models, from the pump's
// own frame.
#pragma once

namespace quorvel {

class frmOptions;

class DialogViews {
 public:
  virtual ~DialogViews() = default;
  // Shows the options dialog modeless, with no owner.
  virtual void ShowOptions(frmOptions& dialog) = 0;
  // True while a dialog is open.
  virtual bool Active() const = 0;
  // The dialogs' input ends the backend's wait by itself (they share its event loop), so an open
  // dialog needs no looking at every few milliseconds.
  virtual bool InputWakesWaits() const { return false; }
  // Runs the toolkit's pending work without blocking.
  virtual void Iterate() = 0;
  // Hands the recorded user actions to the models; a model may end the program from here.
  virtual void Deliver() = 0;
};

}  // namespace quorvel
