// quorvel --idle: waits for the user's idle time as the display counts it, runs the full-screen
// saver, and waits again once it has ended, until the session ends. While anyone inhibits the
// screen saver (through the display's own means or org.freedesktop.ScreenSaver) it starts none.
// Everything happens on one GLib main loop: the display's events, the bus, the saver's exit and
// the signals that end the session. A build with one window system only (QUORVEL_HAS_X11,
// QUORVEL_HAS_WAYLAND) has that system's source alone.
#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/idle/idle_module.h"
#include "platform/idle/inhibit_service.h"
#include "platform/idle/saver_child.h"
#if QUORVEL_HAS_WAYLAND
#include "platform/idle/wayland_idle.h"
#endif
#if QUORVEL_HAS_X11
#include "platform/idle/x11_idle.h"
#endif
#include "quorvel_version.h"

namespace quorvel {
namespace {

// The signals that end a session's programs: the session's own end, Ctrl+C, a closed terminal.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The source of the window system the program chose, which is always one it was built with.
IdleOpening OpenIdle(const IdleRequest& request, IdleEvents events) {
#if QUORVEL_HAS_WAYLAND
  if (request.wayland) return OpenWaylandIdle(request.compositor, request.seconds, events);
#endif
#if QUORVEL_HAS_X11
  if (!request.wayland) return OpenX11Idle(request.seconds, events);
#endif
  IdleOpening none;
  none.message = request.wayland ? "the Wayland backend was not built into this program"
                                 : "the X11 backend was not built into this program";
  none.status = EXIT_FAILURE;
  return none;
}

class IdleWatcher {
 public:
  explicit IdleWatcher(const IdleRequest& request) : request_(request), saver_(request.program) {}

  int Run() {
    loop_ = g_main_loop_new(nullptr, FALSE);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      notes_[i] = SignalNote{this, kEndSignals[i]};
      signal_sources_.push_back(
          g_unix_signal_add(kEndSignals[i], &IdleWatcher::Signalled, &notes_[i]));
    }
    IdleEvents events{[this] { Idle(); }, [this] { End(EXIT_FAILURE); }};
    IdleOpening opening = OpenIdle(request_, events);
    if (!opening.source) {
      std::fprintf(stderr, "quorvel: %s\n", opening.message.c_str());
      Finish();
      return opening.status;
    }
    source_ = std::move(opening.source);
    inhibits_.emplace([this](bool inhibited) { Inhibited(inhibited); },
                      [this] { End(EXIT_FAILURE); });
    if (!ended_) g_main_loop_run(loop_);
    // The saver goes first, while the display it shows on still answers.
    saver_.End();
    inhibits_.reset();
    source_.reset();
    Finish();
    if (signal_ != 0) {
      std::signal(signal_, SIG_DFL);
      raise(signal_);
    }
    return status_;
  }

 private:
  struct SignalNote {
    IdleWatcher* watcher;
    int signal;
  };

  static gboolean Signalled(gpointer note) {
    const auto* signal = static_cast<SignalNote*>(note);
    if (signal->watcher->signal_ == 0) signal->watcher->signal_ = signal->signal;
    signal->watcher->End(EXIT_FAILURE);
    return G_SOURCE_CONTINUE;
  }

  void Idle() {
    if (inhibited_ || saver_.Running()) return;
    saver_.Start();
  }

  void Inhibited(bool inhibited) {
    inhibited_ = inhibited;
    if (source_) source_->SetInhibited(inhibited);
  }

  void End(int status) {
    if (ended_) return;
    ended_ = true;
    status_ = status;
    if (g_main_loop_is_running(loop_)) g_main_loop_quit(loop_);
  }

  void Finish() {
    for (const guint id : signal_sources_) g_source_remove(id);
    signal_sources_.clear();
    g_main_loop_unref(loop_);
  }

  IdleRequest request_;
  SaverChild saver_;
  GMainLoop* loop_ = nullptr;
  SignalNote notes_[std::size(kEndSignals)] = {};
  std::vector<guint> signal_sources_;
  std::unique_ptr<IdleSource> source_;
  std::optional<InhibitService> inhibits_;
  bool inhibited_ = false;
  bool ended_ = false;
  int status_ = EXIT_SUCCESS;
  int signal_ = 0;
};

}  // namespace
}  // namespace quorvel

extern "C" __attribute__((visibility("default"))) int quorvel_run_idle_watcher(
    const char* version, const quorvel::IdleRequest* request) {
  if (version == nullptr || std::strcmp(version, QUORVEL_VERSION_TEXT) != 0 || request == nullptr) {
    return quorvel::kIdleWrongVersion;
  }
  quorvel::IdleWatcher watcher(*request);
  return watcher.Run();
}
