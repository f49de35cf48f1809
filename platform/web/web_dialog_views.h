// The page's options panel and about box as the dialogs' views. The page's script records what
// the user does in them while the program waits; Deliver hands it to the dialog models from the
// pump, and every action on the panel is answered with its refreshed description.
#pragma once

#include <deque>
#include <memory>

#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"
#include "platform/web/web_actions.h"
#include "shell/dialog_views.h"

namespace quorvel {

class WebDialogViews final : public DialogViews {
 public:
  // An action of the dialogs' kinds, from the page's script while the program waits.
  void Record(WebAction action) { unread_.push_back(std::move(action)); }

  void ShowOptions(frmOptions& dialog) override;
  bool Active() const override { return options_ != nullptr; }
  // The page's script wakes the program's wait whenever it records an action.
  bool InputWakesWaits() const override { return true; }
  // The page runs its panels itself.
  void Iterate() override {}
  void Deliver() override;

 private:
  void Dispatch(const WebAction& action);
  void DispatchOptions(const WebAction& action);
  void Follow(DialogOutcome outcome);
  void RefreshOptions();

  frmOptions* options_ = nullptr;
  std::unique_ptr<frmAbout> about_;
  std::deque<WebAction> unread_;
};

}  // namespace quorvel
