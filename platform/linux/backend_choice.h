// Which window system the one Linux program talks to. A Wayland session is served natively when
// its compositor answers; everything else, and every run xscreensaver starts (it hands over an X
// window), goes to X11.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvel {

enum class WindowSystem { X11, Wayland };

// "x11" or "wayland", exactly; nothing for any other text.
std::optional<WindowSystem> ParseBackendName(const std::string& text);

struct BackendSituation {
  std::optional<WindowSystem> forced;  // --backend
  bool xscreensaver_run = false;  // -root, -window-id or XSCREENSAVER_WINDOW
  bool wayland_display_set = false;
};

// `compositor_answers` is asked only when its answer decides.
WindowSystem ChooseBackend(const BackendSituation& situation,
                      const std::function<bool()>& compositor_answers);

}  // namespace quorvel
