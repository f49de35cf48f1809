/*
 * Parses a backend name and picks the window system by fixed precedence, the first rule that
 * matches deciding.
 */
#include "platform/linux/backend_choice.h"

namespace quorvel {

std::optional<WindowSystem> ParseBackendName(const std::string& text) {
  if (text == "x11") return WindowSystem::X11;
  if (text == "wayland") return WindowSystem::Wayland;
  return std::nullopt;
}

WindowSystem ChooseBackend(const BackendSituation& situation,
                      const std::function<bool()>& compositor_answers) {
  // Stands ahead of the forced choice, so an xscreensaver run with Wayland forced still gets X11.
  if (situation.xscreensaver_run) return WindowSystem::X11;
  if (situation.forced.has_value()) return *situation.forced;
  // The order matters: && skips the call when no Wayland display is set.
  if (situation.wayland_display_set && compositor_answers()) return WindowSystem::Wayland;
  return WindowSystem::X11;
}

}  // namespace quorvel
