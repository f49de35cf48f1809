// What the view does after a dialog event.
#pragma once

namespace quorvel {

enum class DialogOutcome {
  Stay,             // the dialog stays open
  ShowAbout,        // show a new frmAbout modally; the options dialog takes input again afterwards
  CloseDialog,      // close this dialog and return to its caller
  EndProgram,       // close the dialog and end the program
  ShowSaveFailure,  // show frmOptions::SaveFailure() in a message box; the dialog stays open
};

}  // namespace quorvel
