// The Linux program: a Windows-style screen-saver command line (/s, /p ID, /c, /a) or an
// xscreensaver hack's options, with Quorvel's own options (--help, --window, -gen-speed...) on
// top; a Wayland or an Xlib window layer, GTK 3 dialogs and the INI-file store. A build may leave
// either window layer out (QUORVEL_X11, QUORVEL_WAYLAND, which set QUORVEL_HAS_X11 and
// QUORVEL_HAS_WAYLAND here): the program then neither links nor calls it.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/idle/idle_loader.h"
#include "platform/linux/backend_choice.h"
#include "platform/linux/launch_args.h"
#include "platform/linux/run_options.h"
#include "platform/linux/saver_lock.h"
#if QUORVEL_HAS_WAYLAND
#include "platform/wayland/wayland_main.h"
#endif
#if QUORVEL_HAS_X11
#include "platform/x11/x11_main.h"
#endif
#include "settings/ini_store.h"
#include "settings/memory_store.h"
#include "settings/overlay_store.h"
#include "settings/readers.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace {

constexpr const char* kWindowedCommandLine = "/s";
// Blocks from this size up get a mapping of their own, handed back to the system when freed.
constexpr int kOwnMappingBytes = 128 * 1024;
// How long --stop waits for the saver to have gone, so that the screen shows again when it ends.
constexpr std::chrono::seconds kStopWait{3};
constexpr quorvel::BuiltBackends kBuilt{QUORVEL_HAS_X11 != 0, QUORVEL_HAS_WAYLAND != 0};

// The session's compositor, or null when none answers or the program has no Wayland backend.
wl_display* TryWayland() {
#if QUORVEL_HAS_WAYLAND
  return quorvel::ConnectWayland();
#else
  return nullptr;
#endif
}

// The run on the window system ChooseBackend chose, which is always one the program was built
// with.
int RunOn(quorvel::WindowSystem system, [[maybe_unused]] wl_display* wayland,
          const quorvel::LaunchArgs& launch, quorvel::SettingsStore& store) {
  using namespace quorvel;
#if QUORVEL_HAS_WAYLAND
  if (system == WindowSystem::Wayland) {
    if (wayland == nullptr) wayland = ConnectWayland();
    if (wayland == nullptr) {
      std::fprintf(stderr, "quorvel: no Wayland compositor answers\n");
      return EXIT_FAILURE;
    }
    WaylandLaunch wayland_launch;
    wayland_launch.command_line = launch.command_line;
    wayland_launch.windowed = launch.windowed;
    if (launch.geometry.has_value()) {
      wayland_launch.window_width = launch.geometry->width;
      wayland_launch.window_height = launch.geometry->height;
    }
    return RunOnWayland(wayland, wayland_launch, store);
  }
#endif
#if QUORVEL_HAS_X11
  if (system == WindowSystem::X11) return RunOnX11(launch, store);
#endif
  std::fprintf(stderr, "quorvel: %s\n", NotBuiltText(system).c_str());
  return EXIT_FAILURE;
}

// quorvel --idle: one watcher a display, on the window system a run would choose.
int RunIdle(const quorvel::RunOptions& run) {
  using namespace quorvel;
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  BackendSituation situation;
  situation.forced = run.backend;
  situation.wayland_display_set = wayland_display != nullptr && *wayland_display != '\0';
  situation.built = kBuilt;
  IdleRequest request;
  request.seconds = run.idle_seconds;
  const BackendChoice choice = ChooseBackend(situation, [&] {
    request.compositor = TryWayland();
    return request.compositor != nullptr;
  });
  if (!choice.system.has_value()) {
    std::fprintf(stderr, "quorvel: %s\n", choice.refusal.c_str());
    return EXIT_FAILURE;
  }
  request.wayland = *choice.system == WindowSystem::Wayland;
  const char* x_display = std::getenv("DISPLAY");
  const std::string display =
      request.wayland ? WaylandSaverDisplay(wayland_display, std::getenv("XDG_RUNTIME_DIR"))
                      : X11SaverDisplay(x_display != nullptr ? x_display : "");
  // Held for the whole run: the kernel gives it up when this process ends, however it ends.
  SaverLock watcher_lock("idle-" + display);
  if (watcher_lock.Claim() == SaverClaim::HeldElsewhere) {
    std::fprintf(stderr, "quorvel: an idle watcher runs for this display already\n");
    return EXIT_SUCCESS;
  }
  return RunIdleWatcher(request);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  // glibc raises that size to each such block freed, so after one small-celled maze the arrays of
  // the next mazes would come from the heap, which seldom shrinks; a fixed size gives their memory
  // back as soon as a smaller maze replaces them.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  const RunOptions run = ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (run.action) {
    case RunAction::Help:
      std::fputs(UsageText().c_str(), stdout);
      return EXIT_SUCCESS;
    case RunAction::Version:
      std::fputs(VersionText().c_str(), stdout);
      return EXIT_SUCCESS;
    case RunAction::Error:
      std::fprintf(stderr, "quorvel: %s\n", run.error.c_str());
      return kUsageErrorStatus;
    case RunAction::Stop:
      // Found through the saver's lock, never by name: nothing else of the user's is signalled.
      // The saver of this session may run on its Wayland compositor or on its X display.
      SaverLock::StopHolder(
          WaylandSaverDisplay(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")),
          kStopWait);
      if (const char* x_display = std::getenv("DISPLAY"); x_display != nullptr) {
        SaverLock::StopHolder(X11SaverDisplay(x_display), kStopWait);
      }
      return EXIT_SUCCESS;
    case RunAction::Idle:
      return RunIdle(run);
    case RunAction::PrintSettings:
    case RunAction::Run:
      break;
  }
  const char* xscreensaver_window = std::getenv("XSCREENSAVER_WINDOW");
  LaunchArgs launch = ParseLaunchArgs(
      run.rest, xscreensaver_window != nullptr ? std::optional<std::string>(xscreensaver_window)
                                               : std::nullopt);
  if (run.window) {
    // The windowed mode runs the saver's cycle in a window of its own, whatever else was given.
    launch.command_line = kWindowedCommandLine;
    launch.foreign_window.reset();
    launch.window_missing = false;
    launch.windowed = true;
    launch.geometry = run.geometry;
  }

  // With neither XDG_CONFIG_HOME nor HOME there is no place for settings: the store then reads
  // every key as missing (the defaults) and refuses writes.
  IniFileStore file(DefaultIniPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))
                        .value_or(std::filesystem::path()));
  // The run's options are laid over the file for the saver to read. The options dialog edits the
  // file itself: what it shows and stores must be what is stored, not this run's options. Under
  // xscreensaver its command line is the one source, as for every hack: what its settings show is
  // what runs, and a control at its default (which xscreensaver leaves out) means the default.
  const bool xscreensaver_run = launch.foreign_window.has_value() || launch.window_missing;
  MemoryStore no_settings;
  OverlayStore overlay(xscreensaver_run ? static_cast<SettingsStore&>(no_settings) : file,
                       run.overrides);
  const int16_t mode = SelectRunMode(TrimSpaces(launch.command_line));
  SettingsStore& store = mode == ModeConfigure ? static_cast<SettingsStore&>(file) : overlay;
  if (run.action == RunAction::PrintSettings) {
    // What this run's mode reads: a preview has its own cell sizes and ignores the mouse.
    SaverSettings shown;
    shown.RunMode = mode == ModePreview ? ModePreview : ModeSaver;
    ReadSaverSettings(store, shown);
    std::fputs(SettingsText(shown).c_str(), stdout);
    return EXIT_SUCCESS;
  }

  // An xscreensaver run given no window it can draw into ends as one whose window has gone.
  if (launch.window_missing) return EXIT_SUCCESS;

  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  BackendSituation situation;
  situation.forced = run.backend;
  situation.xscreensaver_run = launch.foreign_window.has_value();
  situation.wayland_display_set = wayland_display != nullptr && *wayland_display != '\0';
  situation.built = kBuilt;
  wl_display* wayland = nullptr;
  const BackendChoice choice = ChooseBackend(situation, [&] {
    wayland = TryWayland();
    return wayland != nullptr;
  });
  if (!choice.system.has_value()) {
    std::fprintf(stderr, "quorvel: %s\n", choice.refusal.c_str());
    return EXIT_FAILURE;
  }
  return RunOn(*choice.system, wayland, launch, store);
}
