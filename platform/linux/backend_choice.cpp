/*
 * Picks the window system by rules tried in a fixed order, the first that applies deciding: an
 * xscreensaver run, a forced backend, the only one built, a Wayland compositor that answers, and
 * X11 otherwise. A choice carries either a system or a refusal text, never both.
 */
#include "platform/linux/backend_choice.h"

namespace quorvel {
namespace {

bool Built(const BuiltBackends& built, WindowSystem system) {
  return system == WindowSystem::X11 ? built.x11 : built.wayland;
}

BackendChoice Chosen(WindowSystem system) {
  return BackendChoice{system, {}};
}

}  // namespace

std::optional<WindowSystem> ParseBackendName(const std::string& text) {
  if (text == "x11") return WindowSystem::X11;
  if (text == "wayland") return WindowSystem::Wayland;
  return std::nullopt;
}

std::string NotBuiltText(WindowSystem system) {
  return system == WindowSystem::X11 ? "the X11 backend was not built into this program"
                                     : "the Wayland backend was not built into this program";
}

BackendChoice ChooseBackend(const BackendSituation& situation,
                            const std::function<bool()>& compositor_answers) {
  const BuiltBackends& built = situation.built;
  // Tested before the forced backend, so -root with --backend=wayland still gets X11.
  if (situation.xscreensaver_run) {
    if (built.x11) return Chosen(WindowSystem::X11);
    return BackendChoice{std::nullopt,
                         "xscreensaver's -root and -window-id need the X11 backend, which was not "
                         "built into this program"};
  }
  // A forced Wayland is returned without asking the compositor, so the caller has to connect by
  // itself.
  if (situation.forced.has_value()) {
    if (Built(built, *situation.forced)) return Chosen(*situation.forced);
    return BackendChoice{std::nullopt, NotBuiltText(*situation.forced)};
  }
  // With one window system built there is nothing to choose: the run says so if it is missing.
  if (!built.x11) return Chosen(WindowSystem::Wayland);
  if (!built.wayland) return Chosen(WindowSystem::X11);
  // The callers' callback opens the connection and keeps it for the run, so it comes last, when a
  // yes is sure to mean Wayland.
  if (situation.wayland_display_set && compositor_answers()) return Chosen(WindowSystem::Wayland);
  return Chosen(WindowSystem::X11);
}

}  // namespace quorvel
