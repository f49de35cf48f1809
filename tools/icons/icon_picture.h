// Quorvel's icon: a small solved maze, drawn afresh at every size a desktop asks for, so that each
// wall and each step of the route falls on whole pixels, and once more as a vector drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// The maze of the icon: five cells a side.
constexpr int kIconCells = 5;

// How one size lays the maze out, in pixels from the edge inwards: the light frame, the dark band
// inside it, then the cells' passages with the walls between them. The route runs down the middle
// of the passages.
struct IconGeometry {
  int size;
  int frame;
  int band;
  int wall;
  int passage;
  int route;
};

// The sizes drawn, smallest first: 16, 20, 22, 24, 32, 40, 48, 64, 128, 192, 256 and 512 pixels.
std::span<const IconGeometry> IconSizes();
std::optional<IconGeometry> IconGeometryFor(int size);

// Which walls of the maze are open, and the route through it from the lower left cell to the upper
// right one, cell after cell as (row, column).
struct IconCell {
  int row;
  int col;
  bool operator==(const IconCell&) const = default;
};
bool IconWallOpen(IconCell from, IconCell to);
std::vector<IconCell> IconRoute();

// A square picture, top row first, each pixel 0xAARRGGBB.
struct IconPicture {
  int size = 0;
  std::vector<std::uint32_t> argb;
};

// The icon drawn at its geometry's size with the saver's raster surface.
IconPicture DrawIcon(const IconGeometry& geometry);

// The installer's welcome and finish picture, the size those pages show: the icon's maze with
// five more rows of cells below it, in the icon's colours and with the cell pitch of a 164-pixel
// icon, its route starting at the lower left corner and running on into the icon's.
constexpr int kBannerWidth = 164;
constexpr int kBannerHeight = 314;
constexpr int kBannerRows = 2 * kIconCells;
bool BannerWallOpen(IconCell from, IconCell to);
std::vector<IconCell> BannerRoute();
const IconGeometry& BannerGeometry();

// A picture of any shape, top row first, each pixel 0xAARRGGBB.
struct WidePicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};
WidePicture DrawBanner();

// The icon as SVG on a 256 x 256 view box: a frame, the dark band, one path for all the walls and
// one stroked path for the route.
std::string IconSvg();

// A header defining kWindowIcons, the pictures as tables a window's icon property is built from.
std::string IconHeader(const std::vector<IconPicture>& pictures);

}  // namespace quorvel
