#include "dialogs/about_picture.h"

#include <gtest/gtest.h>

#include <map>

namespace quorvel {
namespace {

constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kPassage = Rgb(64, 64, 128);
constexpr Color kFrame = Rgb(160, 160, 255);

// The maze has 8 x 14 cells of 10 pixels, its walls starting at (6, 4).
constexpr int kOriginX = 6;
constexpr int kOriginY = 4;
constexpr int kCell = 10;
constexpr int kPathCentre = 4;  // inset 3, path square 3 wide

Color CellCentre(const RasterSurface& picture, int row, int col) {
  return picture.Pixel(kOriginX + col * kCell + kPathCentre, kOriginY + row * kCell + kPathCentre);
}

TEST(AboutPictureTest, SolvedMazeInTheAboutColours) {
  const RasterSurface picture = DrawAboutPicture();
  ASSERT_EQ(picture.Width(), 152);
  ASSERT_EQ(picture.Height(), 89);

  std::map<Color, int> counts;
  for (const Color c : picture.Pixels()) ++counts[c];
  EXPECT_EQ(counts.size(), 4U) << "only background and walls, passages, frame and route";
  EXPECT_GT(counts[kPassage], 0);
  EXPECT_GT(counts[kFrame], 0);
  EXPECT_GT(counts[kWhite], 0);

  // The 3-pixel frame around the maze, and the maze's own corner walls.
  EXPECT_EQ(picture.Pixel(kOriginX - 3, kOriginY - 3), kFrame);
  EXPECT_EQ(picture.Pixel(kOriginX + 14 * kCell + 3, kOriginY + 8 * kCell + 3), kFrame);
  EXPECT_EQ(picture.Pixel(kOriginX - 1, kOriginY - 1), kPassage);
  EXPECT_EQ(picture.Pixel(kOriginX, kOriginY), kBlack);
  EXPECT_EQ(picture.Pixel(0, 0), kBlack);

  // The route leaves the lower left cell and enters the upper right one from the west, where a
  // black end square sits.
  EXPECT_EQ(CellCentre(picture, 7, 0), kWhite);
  EXPECT_EQ(CellCentre(picture, 7, 1), kWhite);
  EXPECT_EQ(CellCentre(picture, 0, 12), kWhite);
  EXPECT_EQ(CellCentre(picture, 0, 13), kBlack);
  EXPECT_EQ(picture.Pixel(kOriginX + 13 * kCell + 2, kOriginY + 2), kBlack);
  EXPECT_EQ(picture.Pixel(kOriginX + 13 * kCell + 7, kOriginY + 7), kBlack);
  // A cell off the route stays a passage.
  EXPECT_EQ(CellCentre(picture, 0, 0), kPassage);
}

}  // namespace
}  // namespace quorvel
