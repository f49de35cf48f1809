// The Win32 view of frmAbout: the about box, shown modally over the options dialog.
#pragma once

#include "dialogs/frm_about.h"

#include "platform/win32/dialog_window.h"

namespace quorvel {

class AboutView {
 public:
  AboutView(HINSTANCE instance, HWND owner);

  HWND Handle() const { return window_.Handle(); }
  void Show() { window_.Show(); }
  bool Open() const { return open_; }
  bool HasRecords() const { return window_.HasRecords(); }
  // OK (Enter and Escape press it) and the close box close the box.
  void Deliver();

 private:
  // Windows checks and changes the screen-saver password, so the box keeps that sentence.
  frmAbout model_{SaverPasswords::Native};
  DialogWindow window_;
  bool open_ = true;
};

}  // namespace quorvel
