/*
 * Reduces the DPMS state to On, Off or Unknown, asking for the power level only after the
 * extension and the display's capability are confirmed.
 */
#include "platform/x11/dpms_power.h"

#include <X11/Xmd.h>
#include <X11/extensions/dpms.h>

namespace quorvel {

MonitorPower QueryDpmsPower(Display* display) {
  int event_base = 0;
  int error_base = 0;
  if (DPMSQueryExtension(display, &event_base, &error_base) == 0 || DPMSCapable(display) == 0) {
    return MonitorPower::Unknown;
  }
  CARD16 level = 0;
  BOOL enabled = 0;
  if (DPMSInfo(display, &level, &enabled) == 0 || enabled == 0) return MonitorPower::Unknown;
  // Standby and suspend count as Off too.
  return level == DPMSModeOn ? MonitorPower::On : MonitorPower::Off;
}

}  // namespace quorvel
