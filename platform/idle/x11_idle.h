// Idle time on X11, as the server itself counts it: the watcher sets the server's screen-saver
// timeout to its own time and starts the saver on the MIT-SCREEN-SAVER extension's On event, so
// everything that already holds the server's saver off holds this one off too (XResetScreenSaver,
// XScreenSaverSuspend, "xset s off", xdg-screensaver suspend). The user's own timeout is set back
// when the source goes. Where xscreensaver runs, it is the screen saver: the source gives way.
#pragma once

#include "platform/idle/idle_source.h"

namespace quorvel {

// The display DISPLAY names.
IdleOpening OpenX11Idle(int seconds, IdleEvents events);

}  // namespace quorvel
