/*
 * Copies the constant scheme table into the caller's table, then picks one row at random for a
 * maze and spreads its five colours over the roles. ChooseColors reads the caller's table, not the
 * constants here, so that table has to be filled first. The surface gets its two colours last,
 * from the roles just set.
 */
#include "engine/colors.h"

#include "engine/pacing.h"

namespace quorvel {
namespace {

// Columns of a scheme row. They have to follow the order in which the table below lists its
// colours, or roles swap colours without a compile error.
constexpr int kFrame = 0;
constexpr int kWall = 1;
constexpr int kPassage = 2;
constexpr int kPath = 3;
constexpr int kBackTrack = 4;

constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kStandardStart = Rgb(0, 255, 0);
constexpr Color kStandardEnd = Rgb(255, 0, 0);
constexpr int16_t kStandardScheme = 0;

// Frame, wall, passage, path, backtrack of each scheme, in scheme order.
constexpr SchemeTable kSchemes{{
    {Rgb(192, 192, 192), Rgb(192, 192, 192), Rgb(0, 0, 0), Rgb(255, 255, 0), Rgb(128, 128, 128)},
    {Rgb(128, 128, 128), Rgb(0, 0, 255), Rgb(0, 0, 128), Rgb(0, 255, 255), Rgb(0, 128, 128)},
    {Rgb(144, 136, 96), Rgb(144, 136, 96), Rgb(66, 0, 0), Rgb(194, 191, 165), Rgb(128, 0, 0)},
    {Rgb(213, 204, 187), Rgb(213, 204, 187), Rgb(162, 141, 104), Rgb(255, 255, 168),
     Rgb(0, 128, 128)},
    {Rgb(144, 176, 168), Rgb(144, 176, 168), Rgb(64, 0, 64), Rgb(255, 242, 255), Rgb(75, 141, 132)},
    {Rgb(174, 168, 217), Rgb(0, 0, 0), Rgb(90, 78, 177), Rgb(255, 255, 255), Rgb(174, 168, 217)},
    {Rgb(85, 128, 151), Rgb(85, 128, 151), Rgb(65, 65, 65), Rgb(157, 185, 200), Rgb(128, 128, 128)},
    {Rgb(188, 188, 65), Rgb(188, 188, 65), Rgb(0, 64, 29), Rgb(224, 224, 160), Rgb(128, 128, 0)},
    {Rgb(136, 192, 184), Rgb(136, 192, 184), Rgb(44, 78, 71), Rgb(200, 224, 216),
     Rgb(75, 141, 132)},
    {Rgb(168, 152, 144), Rgb(168, 152, 144), Rgb(64, 40, 64), Rgb(216, 208, 200), Rgb(120, 96, 88)},
}};

}  // namespace

void FillSchemeColors(SchemeTable& table) {
  table = kSchemes;
}

void ChooseColors(ColorRoles& roles, const SchemeTable& table, Pacing& pacing, Surface& surface) {
  roles.BackgroundColor = kBlack;
  // The draw indexes the table unchecked, so it has to lie in 0 to 9.
  const int16_t s = pacing.RandomInt(kSchemeCount);
  const auto& scheme = table[static_cast<std::size_t>(s)];
  roles.Scheme = s;
  roles.FrameColor = scheme[kFrame];
  roles.WallColor = scheme[kWall];
  roles.PassageColor = scheme[kPassage];
  roles.PathColor = scheme[kPath];
  roles.BackTrackColor = scheme[kBackTrack];
  if (s == kStandardScheme) {
    roles.StartColor = kStandardStart;
    roles.EndColor = kStandardEnd;
  } else {
    // The table holds no start or end colours, so they are borrowed: scheme 1 starts in its path
    // colour (0, 255, 255) and ends in its wall colour (0, 0, 255).
    roles.StartColor = roles.PathColor;
    roles.EndColor = roles.WallColor;
  }
  // The window has no colour of its own here: the surface's two colours are what gets drawn.
  surface.BackColor = roles.BackgroundColor;
  surface.FillColor = roles.PassageColor;
}

}  // namespace quorvel
