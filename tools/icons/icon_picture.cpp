#include "tools/icons/icon_picture.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/raster.h"

namespace quorvel {
namespace {

constexpr int kValuesPerHeaderLine = 8;
constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = 0xFFU;
constexpr std::uint32_t kOpaque = 0xFF000000U;
constexpr int kArgbDigits = 8;
// The SVG draws the 256-pixel layout on a view box of that size.
constexpr int kSvgSize = 256;

// The saver's own colours of the about picture: a light frame, dark passages, black walls and
// the white route.
constexpr Color kFrame = Rgb(160, 160, 255);
constexpr Color kPassage = Rgb(64, 64, 128);
constexpr Color kWall = Rgb(0, 0, 0);
constexpr Color kRoute = Rgb(255, 255, 255);

// Each size's layout, chosen so that the pixels add up exactly: 2 * (frame + band) + 5 passages
// + 4 walls. Walls and route grow with the size; at 16 pixels the frame meets the passages.
constexpr std::array<IconGeometry, 12> kSizes{{
    {16, 1, 0, 1, 2, 2},
    {20, 2, 1, 1, 2, 2},
    {22, 2, 2, 1, 2, 2},
    {24, 3, 2, 1, 2, 2},
    {32, 2, 2, 1, 4, 2},
    {40, 3, 3, 2, 4, 2},
    {48, 2, 3, 2, 6, 4},
    {64, 3, 3, 3, 8, 4},
    {128, 4, 5, 5, 18, 8},
    {192, 6, 6, 7, 28, 14},
    {256, 8, 10, 10, 36, 18},
    {512, 16, 20, 20, 72, 36},
}};

constexpr bool Fits(const IconGeometry& g) {
  return 2 * (g.frame + g.band) + kIconCells * g.passage + (kIconCells - 1) * g.wall == g.size &&
         g.route > 0 && g.route <= g.passage && (g.passage - g.route) % 2 == 0;
}
static_assert(std::all_of(kSizes.begin(), kSizes.end(), Fits),
              "every size's frame, band, walls and passages fill it exactly");

// The banner: the layout of a 164-pixel icon, which is as wide as the banner, and exactly as
// tall with twice the rows.
constexpr IconGeometry kBanner{kBannerWidth, 4, 6, 6, 24, 12};
static_assert(Fits(kBanner) && 2 * (kBanner.frame + kBanner.band) + kBannerRows * kBanner.passage +
                                       (kBannerRows - 1) * kBanner.wall ==
                                   kBannerHeight,
              "the banner's rows fill its height exactly");

// A maze as text: '#' a wall, ' ' an open cell or passage. Cell (row, col) is the character at
// (2 * row + 1, 2 * col + 1); the characters between cells are their walls.
using MazeText = std::span<const std::string_view>;

constexpr std::array<std::string_view, 2 * kIconCells + 1> kMaze = {
    "###########",  //
    "#         #",  //
    "# ##### # #",  //
    "#   #   # #",  //
    "### # #####",  //
    "#   #     #",  //
    "# ####### #",  //
    "#   #   # #",  //
    "##### # # #",  //
    "#     #   #",  //
    "###########",  //
};

// The icon's maze on top, opened at its lower left corner into five rows below it.
constexpr std::array<std::string_view, 2 * kBannerRows + 1> kBannerMaze = {
    "###########",  //
    "#         #",  //
    "# ##### # #",  //
    "#   #   # #",  //
    "### # #####",  //
    "#   #     #",  //
    "# ####### #",  //
    "#   #   # #",  //
    "##### # # #",  //
    "#     #   #",  //
    "# #########",  //
    "#   #     #",  //
    "### ##### #",  //
    "# # #     #",  //
    "# # # ### #",  //
    "# #   #   #",  //
    "# ####### #",  //
    "#   #     #",  //
    "### # # ###",  //
    "#     #   #",  //
    "###########",  //
};

constexpr IconCell kStart{kIconCells - 1, 0};
constexpr IconCell kEnd{0, kIconCells - 1};
constexpr IconCell kBannerStart{kBannerRows - 1, 0};

int Rows(MazeText maze) {
  return static_cast<int>(maze.size() / 2);
}
int Cols(MazeText maze) {
  return static_cast<int>(maze[0].size() / 2);
}

bool WallOpen(MazeText maze, IconCell from, IconCell to) {
  const int row_step = to.row - from.row;
  const int col_step = to.col - from.col;
  if (std::abs(row_step) + std::abs(col_step) != 1) return false;
  if (std::min({from.row, from.col, to.row, to.col}) < 0 ||
      std::max(from.row, to.row) >= Rows(maze) || std::max(from.col, to.col) >= Cols(maze)) {
    return false;
  }
  return maze[static_cast<std::size_t>(2 * from.row + 1 + row_step)]
             [static_cast<std::size_t>(2 * from.col + 1 + col_step)] == ' ';
}

std::vector<IconCell> Route(MazeText maze, IconCell start, IconCell end) {
  // A depth-first walk from the start; in a perfect maze the path it holds on reaching the end is
  // the one route.
  std::vector<IconCell> path{start};
  std::vector<bool> seen(static_cast<std::size_t>(Rows(maze) * Cols(maze)), false);
  const auto index = [&maze](IconCell cell) {
    return static_cast<std::size_t>(cell.row * Cols(maze) + cell.col);
  };
  seen[index(start)] = true;
  constexpr std::array<IconCell, 4> kSteps{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
  std::vector<std::size_t> tried{0};
  while (!path.empty() && path.back() != end) {
    const IconCell here = path.back();
    if (tried.back() == kSteps.size()) {
      path.pop_back();
      tried.pop_back();
      continue;
    }
    const IconCell step = kSteps[tried.back()++];
    const IconCell next{here.row + step.row, here.col + step.col};
    if (!WallOpen(maze, here, next) || seen[index(next)]) continue;
    seen[index(next)] = true;
    path.push_back(next);
    tried.push_back(0);
  }
  return path;
}

// The left (or top) pixel of a cell's passage along one axis.
int CellEdge(const IconGeometry& g, int index) {
  return g.frame + g.band + index * (g.passage + g.wall);
}

// Fills the pixels [x, x + width) x [y, y + height).
void Fill(RasterSurface& surface, int x, int y, int width, int height, Color color) {
  surface.FilledBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width - 1),
                    static_cast<float>(y + height - 1), color);
}

// The box two neighbouring cells' squares of a band span, the wall between them included: the
// whole passage for the passages, the middle `width` pixels of it for the route.
struct Box {
  int x, y, width, height;
};
Box Between(const IconGeometry& g, IconCell a, IconCell b, int width) {
  const int inset = (g.passage - width) / 2;
  const int x = CellEdge(g, std::min(a.col, b.col)) + inset;
  const int y = CellEdge(g, std::min(a.row, b.row)) + inset;
  const int reach = g.passage + g.wall;
  return {x, y, width + (a.col != b.col ? reach : 0), width + (a.row != b.row ? reach : 0)};
}

// The maze drawn on a surface of its geometry's layout: frame, band, passages, then the route.
RasterSurface DrawMaze(const IconGeometry& g, MazeText maze, const std::vector<IconCell>& route) {
  const int rows = Rows(maze);
  const int cols = Cols(maze);
  const int width = 2 * (g.frame + g.band) + cols * g.passage + (cols - 1) * g.wall;
  const int height = 2 * (g.frame + g.band) + rows * g.passage + (rows - 1) * g.wall;
  RasterSurface surface(width, height);
  Fill(surface, 0, 0, width, height, kFrame);
  Fill(surface, g.frame, g.frame, width - 2 * g.frame, height - 2 * g.frame, kWall);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const IconCell cell{row, col};
      for (const IconCell next : {IconCell{row, col + 1}, IconCell{row + 1, col}, cell}) {
        if (next != cell && !WallOpen(maze, cell, next)) continue;
        const Box box = Between(g, cell, next, g.passage);
        Fill(surface, box.x, box.y, box.width, box.height, kPassage);
      }
    }
  }
  for (std::size_t i = 1; i < route.size(); ++i) {
    const Box box = Between(g, route[i - 1], route[i], g.route);
    Fill(surface, box.x, box.y, box.width, box.height, kRoute);
  }
  return surface;
}

// The surface's pixels, top row first, as opaque 0xAARRGGBB.
std::vector<std::uint32_t> Argb(const RasterSurface& surface, int width, int height) {
  std::vector<std::uint32_t> argb;
  argb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto rgb = static_cast<std::uint32_t>(surface.Pixel(x, y));
      argb.push_back(kOpaque | (rgb & kChannelMask) << (2 * kChannelBits) |
                     (rgb & (kChannelMask << kChannelBits)) |
                     (rgb >> (2 * kChannelBits) & kChannelMask));
    }
  }
  return argb;
}

std::string Hex(std::uint32_t value) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%0*X", kArgbDigits, value);
  return buffer.data();
}

std::string Colour(Color color) {
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "#%02X%02X%02X",
                static_cast<unsigned>(color) & kChannelMask,
                (static_cast<unsigned>(color) >> kChannelBits) & kChannelMask,
                (static_cast<unsigned>(color) >> (2 * kChannelBits)) & kChannelMask);
  return buffer.data();
}

// Path data from a format and whole numbers. (Built with snprintf: GCC 12 at -O3 warns falsely
// about joining a literal and a std::string.)
template <typename... Numbers>
std::string PathData(const char* format, Numbers... numbers) {
  std::array<char, 96> buffer{};
  std::snprintf(buffer.data(), buffer.size(), format, numbers...);
  return buffer.data();
}

// A rectangle as path data, wound clockwise on screen (y grows downwards).
std::string Rectangle(int x, int y, int width, int height) {
  return PathData("M%d %dh%dv%dh-%dz", x, y, width, height, width);
}

// The same rectangle wound the other way, which cuts it out of a clockwise one around it.
std::string Outline(int x, int y, int width, int height) {
  return PathData("M%d %dv%dh%dv-%dz", x, y, height, width, height);
}

}  // namespace

std::span<const IconGeometry> IconSizes() {
  return kSizes;
}

std::optional<IconGeometry> IconGeometryFor(int size) {
  for (const IconGeometry& g : kSizes) {
    if (g.size == size) return g;
  }
  return std::nullopt;
}

bool IconWallOpen(IconCell from, IconCell to) {
  return WallOpen(kMaze, from, to);
}

std::vector<IconCell> IconRoute() {
  return Route(kMaze, kStart, kEnd);
}

IconPicture DrawIcon(const IconGeometry& g) {
  IconPicture picture;
  picture.size = g.size;
  picture.argb = Argb(DrawMaze(g, kMaze, IconRoute()), g.size, g.size);
  return picture;
}

bool BannerWallOpen(IconCell from, IconCell to) {
  return WallOpen(kBannerMaze, from, to);
}

std::vector<IconCell> BannerRoute() {
  return Route(kBannerMaze, kBannerStart, kEnd);
}

const IconGeometry& BannerGeometry() {
  return kBanner;
}

WidePicture DrawBanner() {
  WidePicture picture;
  picture.width = kBannerWidth;
  picture.height = kBannerHeight;
  picture.argb = Argb(DrawMaze(kBanner, kBannerMaze, BannerRoute()), kBannerWidth, kBannerHeight);
  return picture;
}

std::string IconSvg() {
  const IconGeometry g = *IconGeometryFor(kSvgSize);
  const std::string side = std::to_string(g.size);
  const int inner = g.size - 2 * g.frame;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
  svg += "<rect width=\"" + side + "\" height=\"" + side + "\" fill=\"" + Colour(kFrame) + "\"/>\n";
  svg += "<rect x=\"" + std::to_string(g.frame) + "\" y=\"" + std::to_string(g.frame) +
         "\" width=\"" + std::to_string(inner) + "\" height=\"" + std::to_string(inner) +
         "\" fill=\"" + Colour(kPassage) + "\"/>\n";

  // The walls, filled by the non-zero rule: the dark band (the maze's outline wound the other way
  // cuts it out), a post at every inner corner, and every closed wall between two cells with the
  // corners at its ends.
  const int band_inner = g.frame + g.band;
  const int maze = g.size - 2 * band_inner;
  std::string walls =
      Rectangle(g.frame, g.frame, inner, inner) + Outline(band_inner, band_inner, maze, maze);
  for (int row = 0; row < kIconCells; ++row) {
    for (int col = 0; col < kIconCells; ++col) {
      const IconCell cell{row, col};
      const int x = CellEdge(g, col);
      const int y = CellEdge(g, row);
      if (row > 0 && col > 0) walls += Rectangle(x - g.wall, y - g.wall, g.wall, g.wall);
      if (col + 1 < kIconCells && !IconWallOpen(cell, {row, col + 1})) {
        walls += Rectangle(x + g.passage, y - g.wall, g.wall, g.passage + 2 * g.wall);
      }
      if (row + 1 < kIconCells && !IconWallOpen(cell, {row + 1, col})) {
        walls += Rectangle(x - g.wall, y + g.passage, g.passage + 2 * g.wall, g.wall);
      }
    }
  }
  svg += "<path fill=\"" + Colour(kWall) + "\" d=\"" + walls + "\"/>\n";

  std::string route;
  for (const IconCell cell : IconRoute()) {
    route += PathData(route.empty() ? "M%d %d" : "L%d %d", CellEdge(g, cell.col) + g.passage / 2,
                      CellEdge(g, cell.row) + g.passage / 2);
  }
  svg += "<path fill=\"none\" stroke=\"" + Colour(kRoute) + "\" stroke-width=\"" +
         std::to_string(g.route) + "\" stroke-linecap=\"square\" d=\"" + route + "\"/>\n";
  return svg + "</svg>\n";
}

std::string IconHeader(const std::vector<IconPicture>& pictures) {
  std::string text =
      "// Generated by quorvel-make-icons; do not edit.\n"
      "#pragma once\n\n#include <cstdint>\n\nnamespace quorvel {\n\n"
      "struct WindowIconPicture {\n  int size;\n  const std::uint32_t* argb;  // top row first, "
      "0xAARRGGBB\n};\n\n";
  std::string table = "inline constexpr WindowIconPicture kWindowIcons[] = {\n";
  for (const IconPicture& picture : pictures) {
    const std::string name = "kWindowIcon" + std::to_string(picture.size);
    text += "inline constexpr std::uint32_t " + name + "[] = {";
    for (std::size_t i = 0; i < picture.argb.size(); ++i) {
      text += i % kValuesPerHeaderLine == 0 ? "\n   " : "";
      text += " 0x" + Hex(picture.argb[i]) + "U,";
    }
    text += "\n};\n\n";
    table += "    {" + std::to_string(picture.size) + ", " + name + "},\n";
  }
  return text + table + "};\n\n}  // namespace quorvel\n";
}

}  // namespace quorvel
