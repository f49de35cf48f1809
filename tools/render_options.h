// The command line of quorvel-render: what to render and where to write it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/run_cycle.h"

namespace quorvel {

// A side of 8192 pixels keeps every coordinate well inside 16 bits and the image below 256 MiB.
constexpr int kLargestRenderSide = 8192;

struct RenderOptions {
  int Width = 0;
  int Height = 0;
  uint32_t Seed = 0;
  // The saver's defaults with an empty settings store.
  int16_t Algorithm = 0;
  int16_t MinCellSize = 2;
  int16_t MaxCellSize = 40;
  bool ShowBackTracks = true;
  CycleStage Stage = CycleStage::Solved;
  std::string OutPath;
  std::string LayoutPath;  // empty: no layout file
};

// Parses the arguments after the program name. On a bad, repeated, unknown or missing argument
// it returns nothing and sets error to one line saying what was wrong.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

}  // namespace quorvel
