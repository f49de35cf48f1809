// The GTK 3 views of the options dialog and the about box.
#pragma once

#include <memory>

#include "platform/x11/dialog_views.h"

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

  // The views' widgets and the queue of recorded actions; public only so that the toolkit's
  // callbacks in the implementation file can reach it.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quorvel
