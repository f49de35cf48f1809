/*
 * Answers from a cached report; the first call always asks for one.
 */
#include "shell/monitor_power.h"

namespace quorvel {

bool MonitorPowerWatch::Off(Clock::time_point now) {
  if (!asked_.has_value() || now - *asked_ >= kInterval) {
    asked_ = now;
    last_ = report_();
  }
  return last_ == MonitorPower::Off;
}

}  // namespace quorvel
