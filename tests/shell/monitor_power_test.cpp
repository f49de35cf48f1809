// The decision the X11 saver takes on DPMS, on a scripted report: off only while the server says
// so, and the server asked at most once a second however often the host looks.
#include "shell/monitor_power.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

using Clock = MonitorPowerWatch::Clock;
using std::chrono::milliseconds;

TEST(MonitorPowerWatch, IsOffWhileTheReportSaysSoAskingAtMostOnceASecond) {
  // The report each query gives, in turn; a query beyond them says the monitors are on.
  struct Case {
    const char* name;
    std::vector<MonitorPower> reports;
    // Off() at 0, 0.5, 1.0, 1.5, 2.0 and 2.5 s.
    std::vector<bool> off;
  };
  const Case cases[] = {
      {"no DPMS",
       {MonitorPower::Unknown, MonitorPower::Unknown, MonitorPower::Unknown},
       {false, false, false, false, false, false}},
      {"on all along",
       {MonitorPower::On, MonitorPower::On, MonitorPower::On},
       {false, false, false, false, false, false}},
      {"powered down, then on again",
       {MonitorPower::Off, MonitorPower::Off, MonitorPower::On},
       {true, true, true, true, false, false}},
      {"powered down after a second",
       {MonitorPower::On, MonitorPower::Off, MonitorPower::Off},
       {false, false, true, true, true, true}},
  };
  for (const Case& c : cases) {
    int queries = 0;
    MonitorPowerWatch watch([&] {
      const auto i = static_cast<std::size_t>(queries++);
      return i < c.reports.size() ? c.reports[i] : MonitorPower::On;
    });
    const Clock::time_point start{};
    std::vector<bool> off;
    for (int step = 0; step <= 2500; ++step) {
      // The host looks at every pump, a millisecond apart.
      const bool now_off = watch.Off(start + milliseconds(step));
      if (step % 500 == 0) off.push_back(now_off);
    }
    EXPECT_EQ(off, c.off) << c.name;
    EXPECT_EQ(queries, 3) << c.name;
  }
}

}  // namespace
}  // namespace quorvel
