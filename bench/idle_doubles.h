// Stand-ins that do nothing, for benchmarks that time the saver's own code alone: a pump and clock
// with no platform behind them, and (from shell/) a saver window whose events are ignored.
#pragma once

#include "engine/pacing.h"
#include "shell/host.h"
#include "shell/no_window_events.h"

namespace quorvel {

class IdlePump final : public EventPump, public Clock {
 public:
  void PumpEvents() override {}
  void WaitForInput(double) override {}
  float Timer() override { return 0.0F; }
  double Monotonic() override { return SteadySeconds(); }
};

}  // namespace quorvel
