// The Win32 view of frmOptions: builds the dialog from the model's layout, turns each recorded
// user action into one call of the model, and shows the model's state again after each call.
#pragma once

#include <vector>

#include "dialogs/frm_options.h"

#include "platform/win32/dialog_window.h"

namespace quorvel {

class OptionsView {
 public:
  OptionsView(HINSTANCE instance, HWND owner, frmOptions& model);

  HWND Handle() const { return window_.Handle(); }
  void Show() { window_.Show(); }
  bool Open() const { return open_; }
  bool HasRecords() const { return window_.HasRecords(); }

  // Hands the recorded actions to the model, oldest first. Stops at ShowAbout and returns it,
  // leaving later actions for after the about box; ends the program on the model's EndProgram;
  // Stay when every record was handled.
  DialogOutcome Deliver();

 private:
  DialogOutcome Forward(const DialogRecord& record);
  void ForwardScroll(OptionsControl bar, const DialogRecord& record);
  // Shows every control whose state differs from what the window shows.
  void Refresh(bool all);

  frmOptions& model_;
  DialogWindow window_;
  std::vector<ControlState> shown_;
  uint32_t shown_revision_ = 0;
  bool open_ = true;
};

}  // namespace quorvel
