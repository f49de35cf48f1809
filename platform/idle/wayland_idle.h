// Idle time on Wayland, as the compositor counts it: ext-idle-notify-v1 where the compositor
// offers it (sway 1.8 and later, KWin, COSMIC), else KDE's org_kde_kwin_idle (sway 1.7). The
// compositor holds its notifications back while an idle inhibitor stands (a video player's
// zwp_idle_inhibit), so those hold the saver off without more code.
#pragma once

#include "platform/idle/idle_source.h"

struct wl_display;

namespace quorvel {

// `compositor`: an open connection, which the source takes over, or null to open the one
// WAYLAND_DISPLAY names.
IdleOpening OpenWaylandIdle(wl_display* compositor, int seconds, IdleEvents events);

}  // namespace quorvel
