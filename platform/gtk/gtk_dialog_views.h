// The GTK 3 views of the options dialog and the about box. They live in the dialog module
// (dialog_module.h), which the program loads only to show a dialog; hosts use GtkDialogs.
#pragma once

#include <memory>

#include "shell/dialog_views.h"

namespace quorvel {

class GtkDialogViews final : public DialogViews {
 public:
  GtkDialogViews();
  ~GtkDialogViews() override;
  GtkDialogViews(const GtkDialogViews&) = delete;
  GtkDialogViews& operator=(const GtkDialogViews&) = delete;

  void ShowOptions(frmOptions& dialog) override;
  bool Active() const override;
  void Iterate() override;
  void Deliver() override;

  // The views' widgets and the queue of recorded actions (gtk_dialog_state.h); public only so
  // that the toolkit's callbacks (gtk_recorded_actions.cpp) can reach it.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quorvel
