// SaverSettings: the one process-wide record of settings and run state. The entry point owns it
// and passes it by reference; everything starts zero, false or empty.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

constexpr int16_t ModeNone = 0;
constexpr int16_t ModeConfigure = 1;
constexpr int16_t ModeSaver = 2;
constexpr int16_t ModePreview = 3;

struct SaverSettings {
  int16_t RunMode = ModeNone;
  bool IsNT = false;
  std::string CommandLine;
  int16_t Algorithm = 0;
  int16_t MaxCellSize = 0;
  int16_t MinCellSize = 0;
  float GenSpeed = 0.0F;
  float SolveSpeed = 0.0F;
  float GenPause = 0.0F;
  float SolvePause = 0.0F;
  bool ShowSolve = false;
  bool ShowBackTracks = false;
  bool IgnoreMouse = false;
};

}  // namespace quorvel
