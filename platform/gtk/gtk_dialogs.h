// The options dialog and the about box as GTK 3 shows them, for any Linux host. The views live in
// the dialog module (dialog_module.h), loaded the first time a dialog is shown: a saver, which
// shows none, never loads the toolkit. Without a usable module, showing the dialog prints one line
// on stderr and ends the program with a failing status.
#pragma once

#include <memory>

#include "shell/dialog_views.h"

namespace quorvel {

class GtkDialogs final : public DialogViews {
 public:
  GtkDialogs();
  ~GtkDialogs() override;
  GtkDialogs(const GtkDialogs&) = delete;
  GtkDialogs& operator=(const GtkDialogs&) = delete;

  void ShowOptions(frmOptions& dialog) override;
  bool Active() const override;
  void Iterate() override;
  void Deliver() override;

 private:
  // The module's views, once loaded; the module itself stays mapped for the rest of the run
  // (the toolkit it brought in cannot be unloaded).
  std::unique_ptr<DialogViews> views_;
};

}  // namespace quorvel
