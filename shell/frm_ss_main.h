// frmSSMain: the one window the maze runs in, full screen or embedded in a preview. It owns all
// maze state for its whole life: the grid record, the colour roles and table, the step delays and
// the drawing surface pctMaze.
#pragma once

#include <cstdint>

#include "engine/colors.h"
#include "engine/grid.h"
#include "engine/maze_context.h"
#include "engine/pacing.h"
#include "engine/raster.h"
#include "settings/saver_settings.h"
#include "settings/store.h"
#include "shell/host.h"

namespace quorvel {

class frmSSMain final : public SaverWindowEvents {
 public:
  // Creates the native window (not shown) and runs Initialize.
  frmSSMain(Host& host, SaverSettings& settings, SettingsStore& store);
  frmSSMain(const frmSSMain&) = delete;
  frmSSMain& operator=(const frmSSMain&) = delete;

  void Activate() override;
  void Click() override;
  void KeyDown() override;
  void MouseMove() override;
  [[noreturn]] void QueryUnload() override;
  // Abandons the running cycle so that a new maze fills the new size.
  void Resized() override;

  // Builds, animates and solves one maze after another; never returns. A resize abandons the
  // cycle it interrupts and starts a new one on a surface of the new size.
  [[noreturn]] void RunCycle();
  // Where a restart cannot unwind to RunCycle's catch alone (the browser, see cycle_restart.h):
  // what the catch does, then the cycle again, after the whole call stack has been abandoned.
  [[noreturn]] void ResumeAfterRestart();

  float GenDelay = 0.0F;
  float SolveDelay = 0.0F;
  SchemeTable SchemeColors{};
  int16_t MouseMoves = 0;
  MazeGrid grid;
  ColorRoles colors;
  RasterSurface pctMaze;

 private:
  void Initialize();
  void StartCycle();
  void FitSurface();
  void PrepareRestart();
  void RestartIfWaiting();
  void TryExitSaver();
  [[noreturn]] void CloseWindow();
  MazeContext Context();

  Host& host_;
  SaverSettings& settings_;
  SettingsStore& store_;
  Pacing pacing_;
  bool activated_ = false;
  // QueryUnload has begun: from here on only the end of the program may follow.
  bool closing_ = false;
  // How many TryExitSaver calls are running (they nest through their cursor loops).
  int exit_attempts_ = 0;
  // The first activation came while TryExitSaver ran; it starts the cycle once that is done.
  bool activation_waiting_ = false;
  // A resize came while TryExitSaver ran; the cycle restarts once that has returned.
  bool restart_waiting_ = false;
};

// The delay count of a speed level: (2 ^ speed - 1) * 1000, worked out in double precision.
float DelayForSpeed(float speed);

}  // namespace quorvel
