// A saver window that ignores every event, for the benchmarks, tests and test programs that drive
// a host or the engine without the saver's own window behind them.
#pragma once

#include "shell/host.h"

namespace quorvel {

class NoWindowEvents final : public SaverWindowEvents {
 public:
  void Activate() override {}
  void Click() override {}
  void KeyDown() override {}
  void MouseMove() override {}
  void QueryUnload() override {}
  void Resized() override {}
};

}  // namespace quorvel
