// A dialog layer with no dialogs, for the benchmarks, tests and test programs that drive a Linux
// host's saver window only.
#pragma once

#include "shell/dialog_views.h"

namespace quorvel {

class NoDialogs final : public DialogViews {
 public:
  void ShowOptions(frmOptions&) override {}
  bool Active() const override { return false; }
  void Iterate() override {}
  void Deliver() override {}
};

}  // namespace quorvel
