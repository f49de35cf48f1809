/*
 * Checks the colour schemes at both ends: the table that FillSchemeColors fills, and what
 * ChooseColors takes from it for one maze. The harness fills its own table when it is built and
 * feeds scripted draws, so a test names the scheme it wants through a single draw. ChooseColors
 * leaves its results in two places, the ColorRoles and the surface, and the main test compares
 * both.
 */
#include "engine/colors.h"

#include <gtest/gtest.h>

#include "tests/engine/maze_harness.h"

namespace quorvel {
namespace {

using testing::MazeHarness;

TEST(SchemeColorsTest, HoldsTheTenSchemes) {
  struct Rgb3 {
    int r, g, b;
  };
  // The columns are frame, wall, passage, path and back-track colour, the order in which
  // ChooseColors hands them out.
  const Rgb3 expected[kSchemeCount][kSchemeRoles] = {
      {{192, 192, 192}, {192, 192, 192}, {0, 0, 0}, {255, 255, 0}, {128, 128, 128}},
      {{128, 128, 128}, {0, 0, 255}, {0, 0, 128}, {0, 255, 255}, {0, 128, 128}},
      {{144, 136, 96}, {144, 136, 96}, {66, 0, 0}, {194, 191, 165}, {128, 0, 0}},
      {{213, 204, 187}, {213, 204, 187}, {162, 141, 104}, {255, 255, 168}, {0, 128, 128}},
      {{144, 176, 168}, {144, 176, 168}, {64, 0, 64}, {255, 242, 255}, {75, 141, 132}},
      {{174, 168, 217}, {0, 0, 0}, {90, 78, 177}, {255, 255, 255}, {174, 168, 217}},
      {{85, 128, 151}, {85, 128, 151}, {65, 65, 65}, {157, 185, 200}, {128, 128, 128}},
      {{188, 188, 65}, {188, 188, 65}, {0, 64, 29}, {224, 224, 160}, {128, 128, 0}},
      {{136, 192, 184}, {136, 192, 184}, {44, 78, 71}, {200, 224, 216}, {75, 141, 132}},
      {{168, 152, 144}, {168, 152, 144}, {64, 40, 64}, {216, 208, 200}, {120, 96, 88}},
  };
  SchemeTable table{};
  FillSchemeColors(table);
  for (int s = 0; s < kSchemeCount; ++s) {
    for (int role = 0; role < kSchemeRoles; ++role) {
      const Rgb3& c = expected[s][role];
      // Red sits in the low byte: the path colour of scheme 0, {255, 255, 0}, is stored as 255 +
      // 256 * 255 = 65535.
      EXPECT_EQ(table[s][role], c.r + 256 * c.g + 65536 * c.b)
          << "scheme " << s << " role " << role;
    }
  }
}

TEST(ChooseColorsTest, CopiesTheDrawnSchemeAndPicksTheMarkerColours) {
  for (int16_t s = 0; s < kSchemeCount; ++s) {
    MazeHarness h;
    // A grey that no scheme contains, so a surface colour left unset fails the checks below.
    h.surface.BackColor = Rgb(9, 9, 9);
    h.surface.FillColor = Rgb(9, 9, 9);
    // The added half keeps the draw clear of rounding at a boundary: s = 3 gives 0.35, and the
    // floor of 0.35 * 10 = 3.5 is 3.
    h.random.script = {(static_cast<float>(s) + 0.5F) / 10.0F};
    ColorRoles roles = testing::DistinctRoles();
    ChooseColors(roles, h.schemes, h.pacing, h.surface);
    const auto& scheme = h.schemes[static_cast<std::size_t>(s)];

    EXPECT_EQ(h.random.draws, 1);
    EXPECT_EQ(roles.Scheme, s);
    EXPECT_EQ(roles.BackgroundColor, Rgb(0, 0, 0));
    EXPECT_EQ(roles.FrameColor, scheme[0]);
    EXPECT_EQ(roles.WallColor, scheme[1]);
    EXPECT_EQ(roles.PassageColor, scheme[2]);
    EXPECT_EQ(roles.PathColor, scheme[3]);
    EXPECT_EQ(roles.BackTrackColor, scheme[4]);
    if (s == 0) {
      EXPECT_EQ(roles.StartColor, Rgb(0, 255, 0));
      EXPECT_EQ(roles.EndColor, Rgb(255, 0, 0));
    } else {
      EXPECT_EQ(roles.StartColor, roles.PathColor) << s;
      EXPECT_EQ(roles.EndColor, roles.WallColor) << s;
    }
    EXPECT_EQ(h.surface.BackColor, Rgb(0, 0, 0));
    EXPECT_EQ(h.surface.FillColor, roles.PassageColor);
  }
}

TEST(ChooseColorsTest, LilacHasBlackWallsAndEndMarker) {
  MazeHarness h;
  h.random.script = {0.55F};
  ColorRoles roles;
  ChooseColors(roles, h.schemes, h.pacing, h.surface);
  ASSERT_EQ(roles.Scheme, 5);
  EXPECT_EQ(roles.WallColor, Rgb(0, 0, 0));
  EXPECT_EQ(roles.EndColor, Rgb(0, 0, 0));
}

}  // namespace
}  // namespace quorvel
