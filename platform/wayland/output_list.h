// The compositor's outputs as the full-screen saver's leader lists them before it starts a part
// per output: a short-lived connection of its own, closed before any part is forked.
#pragma once

#include <wayland-client.h>

#include <string>
#include <vector>

namespace quorvel {

// The outputs whose description is complete, as Output::Part names them, in the compositor's
// order. Takes the display over and disconnects it.
std::vector<std::string> ListOutputParts(wl_display* display);

}  // namespace quorvel
