// Which window system the one Linux program talks to. A Wayland session is served natively when
// its compositor answers; everything else, and every run xscreensaver starts (it hands over an X
// window), goes to X11. A program built with one window system only (QUORVEL_X11,
// QUORVEL_WAYLAND) runs on that one, and refuses with one line a run that needs the other.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvel {

enum class WindowSystem { X11, Wayland };

// "x11" or "wayland", exactly; nothing for any other text.
std::optional<WindowSystem> ParseBackendName(const std::string& text);

// The window systems the program was built with: at least one.
struct BuiltBackends {
  bool x11 = true;
  bool wayland = true;
};

struct BackendSituation {
  std::optional<WindowSystem> forced;  // --backend
  bool xscreensaver_run = false;       // -root, -window-id or XSCREENSAVER_WINDOW
  bool wayland_display_set = false;
  BuiltBackends built;
};

// The window system to run on, or, when the run needs one the program was built without, no
// system and the line that says so (the run then ends as one whose window system is unavailable).
struct BackendChoice {
  std::optional<WindowSystem> system;
  std::string refusal;
};

// `compositor_answers` is asked only when its answer decides.
BackendChoice ChooseBackend(const BackendSituation& situation,
                            const std::function<bool()>& compositor_answers);

// "the X11 backend was not built into this program", or the same of Wayland.
std::string NotBuiltText(WindowSystem system);

}  // namespace quorvel
