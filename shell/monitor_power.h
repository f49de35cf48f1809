// Whether the monitors a saver draws on are powered down, as the window system reports it, asked
// at most once an interval: the report is a round trip to the server, and a backend asks for the
// answer at every look at the system. The backend host stops the steps while they are off.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel {

// What one report says of the monitors' power.
enum class MonitorPower {
  Unknown,  // the system keeps no power state (no DPMS, or it is disabled)
  On,
  Off,  // standby, suspended or off
};

class MonitorPowerWatch {
 public:
  using Clock = std::chrono::steady_clock;
  using Report = std::function<MonitorPower()>;
  static constexpr std::chrono::seconds kInterval{1};

  explicit MonitorPowerWatch(Report report) : report_(std::move(report)) {}

  // True while the latest report, asked again once it is kInterval old, says the monitors are off.
  bool Off(Clock::time_point now);

 private:
  Report report_;
  std::optional<Clock::time_point> asked_;
  MonitorPower last_ = MonitorPower::Unknown;
};

}  // namespace quorvel
