#include "shell/frm_ss_main.h"

#include <cmath>
#include <optional>

#include "engine/run_cycle.h"
#include "generators/generators.h"
#include "settings/readers.h"
#include "shell/cursor_loops.h"
#include "shell/cycle_restart.h"
#include "shell/program_end.h"
#include "solver/solver.h"

namespace quorvel {
namespace {

constexpr float kPauseSeconds = 2.0F;
constexpr double kDelayPerLevel = 1000.0;
constexpr uint32_t kLowWord = 0xFFFF;

constexpr MazeAlgorithms kAlgorithms{GenerateDFS, GeneratePrim, GenerateKruskal, SolveMaze};

}  // namespace

float DelayForSpeed(float speed) {
  return static_cast<float>((std::pow(2.0, static_cast<double>(speed)) - 1.0) * kDelayPerLevel);
}

frmSSMain::frmSSMain(Host& host, SaverSettings& settings, SettingsStore& store)
    : host_(host), settings_(settings), store_(store), pacing_(host.Random(), host, host) {
  host_.CreateSaverWindow(*this);
  Initialize();
}

void frmSSMain::Initialize() {
  settings_.SolvePause = kPauseSeconds;
  settings_.GenPause = kPauseSeconds;
  ReadSaverSettings(store_, settings_);
  GenDelay = DelayForSpeed(settings_.GenSpeed);
  SolveDelay = DelayForSpeed(settings_.SolveSpeed);
  const std::optional<uint32_t> handed = host_.HandedSeed();
  host_.Random().Seed(handed.has_value() ? *handed : SeedFromClock(host_.Timer()));
  FillSchemeColors(SchemeColors);
}

void frmSSMain::Activate() {
  // Only the first activation starts the cycle; later ones (the window regaining focus) do nothing.
  // A closing window starts nothing: the close must reach EndProgram, and the cycle never
  // returns. Nor does the cycle start inside an input handler's cursor loop, which would swallow
  // the close that handler is about to make.
  if (activated_ || closing_) return;
  if (exit_attempts_ > 0) {
    activation_waiting_ = true;
    return;
  }
  activated_ = true;
  StartCycle();
}

void frmSSMain::StartCycle() {
  host_.SetWindowPos(host_.SaverWindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  FitSurface();
  host_.SetAutoRedraw(true);
  RunCycle();
}

void frmSSMain::FitSurface() {
  const ClientSize size = host_.SaverClientSize();
  pctMaze.Resize(size.width, size.height);
  host_.AttachSurface(pctMaze);
}

MazeContext frmSSMain::Context() {
  CycleSettings cycle;
  cycle.Algorithm = settings_.Algorithm;
  cycle.ShowSolve = settings_.ShowSolve;
  cycle.ShowBackTracks = settings_.ShowBackTracks;
  cycle.GenPause = settings_.GenPause;
  cycle.SolvePause = settings_.SolvePause;
  cycle.MinCellSize = settings_.MinCellSize;
  cycle.MaxCellSize = settings_.MaxCellSize;
  return MazeContext{grid, colors, SchemeColors, pctMaze, pacing_, GenDelay, SolveDelay, cycle};
}

void frmSSMain::RunCycle() {
  for (;;) {
    CatchCycleRestart(
        [this] {
          MazeContext ctx = Context();
          RunOneCycle(ctx, kAlgorithms);
        },
        [this] { PrepareRestart(); });
  }
}

void frmSSMain::PrepareRestart() {
  // Nothing of the abandoned maze is drawn again: the new cycle clears the new surface.
  restart_waiting_ = false;
  FitSurface();
}

void frmSSMain::ResumeAfterRestart() {
  PrepareRestart();
  RunCycle();
}

void frmSSMain::Resized() {
  // Before the first activation the cycle takes the size when it starts; a closing window only
  // ends. Inside TryExitSaver the unwinding would skip its cursor loops, so the restart waits.
  if (!activated_ || closing_) return;
  if (exit_attempts_ > 0) {
    restart_waiting_ = true;
    return;
  }
  ThrowCycleRestart();
}

void frmSSMain::RestartIfWaiting() {
  if (exit_attempts_ > 0 || !restart_waiting_) return;
  restart_waiting_ = false;
  Resized();
}

void frmSSMain::Click() {
  if (settings_.RunMode == ModePreview || closing_) return;
  TryExitSaver();
}

void frmSSMain::KeyDown() {
  if (settings_.RunMode == ModePreview || closing_) return;
  TryExitSaver();
}

void frmSSMain::MouseMove() {
  if (settings_.IgnoreMouse || closing_) return;
  if (MouseMoves <= 2) {
    ++MouseMoves;
    return;
  }
  TryExitSaver();
}

void frmSSMain::TryExitSaver() {
  ++exit_attempts_;
  ShowCursorLoop(host_);
  if (settings_.IsNT) {
    CloseWindow();
  }
  const std::optional<int32_t> verdict = host_.VerifyScreenSavePwd(host_.SaverWindowHandle());
  // Without the password service there is no password to ask for, so the saver may end.
  if (!verdict.has_value() || (static_cast<uint32_t>(*verdict) & kLowWord) != 0) {
    CloseWindow();
  }
  HideCursorLoop(host_);
  --exit_attempts_;
  // The saver goes on: an activation that came meanwhile starts the cycle now, from the same pump
  // that delivered this input.
  if (exit_attempts_ == 0 && activation_waiting_) {
    activation_waiting_ = false;
    Activate();
  }
  RestartIfWaiting();
}

void frmSSMain::CloseWindow() {
  host_.CloseSaverWindow();
  QueryUnload();
}

void frmSSMain::QueryUnload() {
  closing_ = true;
  ShowCursorLoop(host_);
  EndProgram();
}

}  // namespace quorvel
