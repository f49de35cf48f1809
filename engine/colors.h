// The colour roles of one maze and the table of the ten built-in schemes.
#pragma once

#include <array>
#include <cstdint>

#include "engine/surface.h"

namespace quorvel {

class Pacing;

constexpr int kSchemeCount = 10;
constexpr int kSchemeRoles = 5;

// SchemeColors(scheme, role): role 0 frame, 1 wall, 2 passage, 3 path, 4 backtrack.
using SchemeTable = std::array<std::array<Color, kSchemeRoles>, kSchemeCount>;

struct ColorRoles {
  Color BackgroundColor = 0;
  Color PassageColor = 0;
  Color FrameColor = 0;
  Color WallColor = 0;
  Color PathColor = 0;
  Color BackTrackColor = 0;
  Color StartColor = 0;
  Color EndColor = 0;
  int16_t Scheme = 0;  // the index ChooseColors drew
};

}  // namespace quorvel

namespace quorvel {

// The ten schemes, filled once when the saver window is initialised.
void FillSchemeColors(SchemeTable& table);

// Draws a scheme, sets the roles and the surface's background and fill colours.
void ChooseColors(ColorRoles& roles, const SchemeTable& table, Pacing& pacing, Surface& surface);

}  // namespace quorvel
