#include "platform/linux/backend_choice.h"

namespace quorvel {

std::optional<Backend> ParseBackendName(const std::string& text) {
  if (text == "x11") return Backend::X11;
  if (text == "wayland") return Backend::Wayland;
  return std::nullopt;
}

Backend ChooseBackend(const BackendSituation& situation,
                      const std::function<bool()>& compositor_answers) {
  if (situation.xscreensaver_run) return Backend::X11;
  if (situation.forced.has_value()) return *situation.forced;
  if (situation.wayland_display_set && compositor_answers()) return Backend::Wayland;
  return Backend::X11;
}

}  // namespace quorvel
