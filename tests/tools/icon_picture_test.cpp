// The icon: each size drawn at its size in whole pixels, the same perfect maze and route at every
// size, an SVG of a handful of elements that draws exactly the largest picture, the Windows icon
// file's layout, and the installer's picture; and the files the build drew, read back.
#include "tools/icons/icon_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tools/icons/bmp_file.h"
#include "tools/icons/ico_file.h"

namespace quorvel {
namespace {

constexpr std::uint32_t kFrame = 0xFFA0A0FFU;
constexpr std::uint32_t kPassage = 0xFF404080U;
constexpr std::uint32_t kWall = 0xFF000000U;
constexpr std::uint32_t kRoute = 0xFFFFFFFFU;

std::uint32_t At(const IconPicture& picture, int x, int y) {
  return picture.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.size) +
                      static_cast<std::size_t>(x)];
}

// The first pixel of a cell's passage along one axis, and the middle of it.
int Edge(const IconGeometry& g, int index) {
  return g.frame + g.band + index * (g.passage + g.wall);
}
int Middle(const IconGeometry& g, int index) {
  return Edge(g, index) + g.passage / 2;
}

TEST(IconPictureTest, EverySizeIsDrawnAtItsSizeInTheFourColoursAlone) {
  std::vector<int> sizes;
  for (const IconGeometry& g : IconSizes()) {
    sizes.push_back(g.size);
    const IconPicture picture = DrawIcon(g);
    ASSERT_EQ(picture.size, g.size);
    ASSERT_EQ(picture.argb.size(), static_cast<std::size_t>(g.size * g.size));
    // No pixel blends two colours: every wall and every step lies on whole pixels.
    const std::set<std::uint32_t> colours(picture.argb.begin(), picture.argb.end());
    EXPECT_EQ(colours, (std::set<std::uint32_t>{kFrame, kPassage, kWall, kRoute})) << g.size;
    for (const int corner : {0, g.size - 1}) {
      EXPECT_EQ(At(picture, corner, corner), kFrame) << g.size;
      EXPECT_EQ(At(picture, g.frame - 1, corner), kFrame) << g.size;
    }
    if (g.band > 0) {
      EXPECT_EQ(At(picture, g.frame, g.frame), kWall) << g.size;
    }
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 22, 24, 32, 40, 48, 64, 128, 192, 256, 512}));
  EXPECT_FALSE(IconGeometryFor(18).has_value());
}

// A maze of rows x cols cells read through its wall test, and its route from start to end.
struct MazeCase {
  const char* name;
  int rows;
  int cols;
  bool (*open)(IconCell, IconCell);
  std::vector<IconCell> route;
  IconCell start;
  IconCell end;
};

TEST(IconPictureTest, TheMazesArePerfectAndTheRoutesJoinTheirCorners) {
  const std::vector<MazeCase> mazes = {
      {"icon",
       kIconCells,
       kIconCells,
       IconWallOpen,
       IconRoute(),
       {kIconCells - 1, 0},
       {0, kIconCells - 1}},
      {"banner",
       kBannerRows,
       kIconCells,
       BannerWallOpen,
       BannerRoute(),
       {kBannerRows - 1, 0},
       {0, kIconCells - 1}},
  };
  for (const MazeCase& m : mazes) {
    SCOPED_TRACE(m.name);
    int open = 0;
    for (int row = 0; row < m.rows; ++row) {
      for (int col = 0; col < m.cols; ++col) {
        open += m.open({row, col}, {row, col + 1}) ? 1 : 0;
        open += m.open({row, col}, {row + 1, col}) ? 1 : 0;
        EXPECT_EQ(m.open({row, col}, {row, col + 1}), m.open({row, col + 1}, {row, col}));
      }
    }
    // The border and cells that are no neighbours have no opening.
    EXPECT_FALSE(m.open({0, 0}, {-1, 0}));
    EXPECT_FALSE(m.open({0, m.cols - 1}, {0, m.cols}));
    EXPECT_FALSE(m.open({m.rows - 1, 0}, {m.rows, 0}));
    EXPECT_FALSE(m.open({0, 0}, {1, 1}));
    // A connected maze of n cells with n - 1 openings has exactly one path between any two cells.
    EXPECT_EQ(open, m.rows * m.cols - 1);
    std::set<std::pair<int, int>> reached{{0, 0}};
    std::vector<IconCell> todo{{0, 0}};
    while (!todo.empty()) {
      const IconCell c = todo.back();
      todo.pop_back();
      for (const IconCell n : {IconCell{c.row - 1, c.col}, IconCell{c.row + 1, c.col},
                               IconCell{c.row, c.col - 1}, IconCell{c.row, c.col + 1}}) {
        if (m.open(c, n) && reached.insert({n.row, n.col}).second) todo.push_back(n);
      }
    }
    EXPECT_EQ(reached.size(), static_cast<std::size_t>(m.rows * m.cols));

    ASSERT_GE(m.route.size(), 2U);
    EXPECT_EQ(m.route.front(), m.start);
    EXPECT_EQ(m.route.back(), m.end);
    std::set<std::pair<int, int>> visited;
    for (std::size_t i = 0; i < m.route.size(); ++i) {
      EXPECT_TRUE(visited.insert({m.route[i].row, m.route[i].col}).second)
          << "cell " << i << " twice";
      if (i > 0) {
        EXPECT_TRUE(m.open(m.route[i - 1], m.route[i])) << "step " << i;
      }
    }
    // The route leaves dead ends to see.
    EXPECT_LT(m.route.size(), static_cast<std::size_t>(m.rows * m.cols));
  }
}

// The banner's top half is the icon's maze, and its route runs on into the icon's route.
TEST(IconPictureTest, TheBannerHoldsTheIconsMazeAndRoute) {
  for (int row = 0; row < kIconCells; ++row) {
    for (int col = 0; col < kIconCells; ++col) {
      for (const IconCell next : {IconCell{row, col + 1}, IconCell{row + 1, col}}) {
        if (next.row == kIconCells) continue;
        EXPECT_EQ(BannerWallOpen({row, col}, next), IconWallOpen({row, col}, next))
            << row << "," << col;
      }
    }
  }
  const std::vector<IconCell> icon = IconRoute();
  const std::vector<IconCell> banner = BannerRoute();
  ASSERT_GT(banner.size(), icon.size());
  EXPECT_TRUE(std::equal(icon.begin(), icon.end(), banner.end() - static_cast<long>(icon.size())));
}

// Read back from the pixels of every size: each cell's middle shows the route or a passage, each
// wall between two cells is open or closed as in the maze, and each inner corner is a wall.
TEST(IconPictureTest, EverySizeShowsTheSameMazeAndRoute) {
  const std::vector<IconCell> route = IconRoute();
  const auto on_route = [&route](IconCell c) {
    for (const IconCell r : route) {
      if (r == c) return true;
    }
    return false;
  };
  const auto step = [&route](IconCell a, IconCell b) {
    for (std::size_t i = 1; i < route.size(); ++i) {
      if ((route[i - 1] == a && route[i] == b) || (route[i - 1] == b && route[i] == a)) return true;
    }
    return false;
  };
  for (const IconGeometry& g : IconSizes()) {
    const IconPicture picture = DrawIcon(g);
    for (int row = 0; row < kIconCells; ++row) {
      for (int col = 0; col < kIconCells; ++col) {
        const IconCell cell{row, col};
        const int x = Middle(g, col);
        const int y = Middle(g, row);
        EXPECT_EQ(At(picture, x, y), on_route(cell) ? kRoute : kPassage)
            << g.size << ": cell " << row << "," << col;
        const int gap = Edge(g, col) + g.passage;  // first pixel of the wall east of the cell
        if (col + 1 < kIconCells) {
          const IconCell east{row, col + 1};
          const std::uint32_t expected =
              !IconWallOpen(cell, east) ? kWall : (step(cell, east) ? kRoute : kPassage);
          EXPECT_EQ(At(picture, gap, y), expected) << g.size << ": east of " << row << "," << col;
        }
        if (row + 1 < kIconCells) {
          const IconCell south{row + 1, col};
          const int below = Edge(g, row) + g.passage;
          const std::uint32_t expected =
              !IconWallOpen(cell, south) ? kWall : (step(cell, south) ? kRoute : kPassage);
          EXPECT_EQ(At(picture, x, below), expected)
              << g.size << ": south of " << row << "," << col;
          if (col + 1 < kIconCells) {
            EXPECT_EQ(At(picture, gap, below), kWall) << g.size;
          }
        }
      }
    }
  }
}

// Paints the SVG as a renderer would, for the few forms it uses (rectangles; a path of
// rectangles filled by the non-zero rule; a stroked path of straight steps with square caps),
// sampling each pixel's centre, and compares it with the 256-pixel picture.
TEST(IconPictureTest, TheSvgIsAHandfulOfElementsThatDrawTheLargestPicture) {
  const std::string svg = IconSvg();
  constexpr int kSide = 256;
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  const std::regex element("<(rect|path)\\b[^>]*>");
  const auto count =
      std::distance(std::sregex_iterator(svg.begin(), svg.end(), element), std::sregex_iterator());
  EXPECT_EQ(count, 4);

  std::vector<std::uint32_t> canvas(kSide * kSide, 0);
  const auto colour_of = [](const std::string& hex) {
    return 0xFF000000U | static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  };
  const std::regex rect(
      R"re(<rect (?:x="(\d+)" y="(\d+)" )?width="(\d+)" height="(\d+)" fill="#([0-9A-F]{6})"/>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it) {
    const int x0 = (*it)[1].matched ? std::stoi((*it)[1]) : 0;
    const int y0 = (*it)[2].matched ? std::stoi((*it)[2]) : 0;
    for (int y = y0; y < y0 + std::stoi((*it)[4]); ++y) {
      for (int x = x0; x < x0 + std::stoi((*it)[3]); ++x)
        canvas[y * kSide + x] = colour_of((*it)[5]);
    }
  }

  std::smatch walls;
  ASSERT_TRUE(std::regex_search(svg, walls,
                                std::regex(R"re(<path fill="#([0-9A-F]{6})" d="([^"]*)"/>)re")));
  std::vector<int> winding(kSide * kSide, 0);
  const std::string data = walls[2];
  const std::regex clockwise(R"(M(\d+) (\d+)h(\d+)v(\d+)h-(\d+)z)");
  const std::regex counter(R"(M(\d+) (\d+)v(\d+)h(\d+)v-(\d+)z)");
  std::size_t covered = 0;
  for (const auto& [form, turn] : {std::pair{&clockwise, 1}, std::pair{&counter, -1}}) {
    for (auto it = std::sregex_iterator(data.begin(), data.end(), *form);
         it != std::sregex_iterator(); ++it) {
      covered += static_cast<std::size_t>(it->length());
      const int x0 = std::stoi((*it)[1]);
      const int y0 = std::stoi((*it)[2]);
      const int w = std::stoi((*it)[turn > 0 ? 3 : 4]);
      const int h = std::stoi((*it)[turn > 0 ? 4 : 3]);
      for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) winding[y * kSide + x] += turn;
      }
    }
  }
  EXPECT_EQ(covered, data.size()) << "the wall path holds more than rectangles";
  for (int i = 0; i < kSide * kSide; ++i) {
    if (winding[i] != 0) canvas[i] = colour_of(walls[1]);
  }

  std::smatch stroke;
  ASSERT_TRUE(std::regex_search(
      svg, stroke,
      std::regex(
          R"re(<path fill="none" stroke="#([0-9A-F]{6})" stroke-width="(\d+)" stroke-linecap="square" d="([^"]*)"/>)re")));
  const int half = std::stoi(stroke[2]) / 2;
  const std::string steps = stroke[3];
  const std::regex point(R"([ML](\d+) (\d+))");
  int last_x = -1;
  int last_y = -1;
  for (auto it = std::sregex_iterator(steps.begin(), steps.end(), point);
       it != std::sregex_iterator(); ++it) {
    const int x = std::stoi((*it)[1]);
    const int y = std::stoi((*it)[2]);
    if (last_x >= 0) {
      ASSERT_TRUE(x == last_x || y == last_y) << "a slanted step";
      for (int py = std::min(y, last_y) - half; py < std::max(y, last_y) + half; ++py) {
        for (int px = std::min(x, last_x) - half; px < std::max(x, last_x) + half; ++px) {
          canvas[py * kSide + px] = colour_of(stroke[1]);
        }
      }
    }
    last_x = x;
    last_y = y;
  }
  EXPECT_EQ(canvas, DrawIcon(*IconGeometryFor(kSide)).argb);
}

std::uint32_t Word(const std::vector<uint8_t>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(IcoFileTest, ADirectoryEntryPerImageThenBitmapsBottomRowFirst) {
  IconPicture two{2, {0xFF112233U, 0xFF445566U, 0x80778899U, 0xFFAABBCCU}};
  const std::vector<uint8_t> bitmap = IcoBitmap(two);
  // Header, 2 x 2 pixels, and a mask of two rows of 4 bytes.
  ASSERT_EQ(bitmap.size(), 40U + 16U + 8U);
  EXPECT_EQ(Word(bitmap, 0, 4), 40U);
  EXPECT_EQ(Word(bitmap, 4, 4), 2U);
  EXPECT_EQ(Word(bitmap, 8, 4), 4U);  // the height counts the mask too
  EXPECT_EQ(Word(bitmap, 14, 2), 32U);
  EXPECT_EQ(Word(bitmap, 40, 4), 0x80778899U);  // the bottom row first
  EXPECT_EQ(Word(bitmap, 44, 4), 0xFFAABBCCU);
  EXPECT_EQ(Word(bitmap, 48, 4), 0xFF112233U);
  EXPECT_EQ(bitmap[40], 0x99);  // blue, green, red, alpha
  for (std::size_t i = 56; i < bitmap.size(); ++i) EXPECT_EQ(bitmap[i], 0) << i;

  const std::vector<uint8_t> png{0x89, 'P', 'N', 'G'};
  const std::vector<uint8_t> file = IcoFile({{2, bitmap}, {256, png}});
  EXPECT_EQ(Word(file, 0, 2), 0U);
  EXPECT_EQ(Word(file, 2, 2), 1U);  // an icon, not a cursor
  EXPECT_EQ(Word(file, 4, 2), 2U);
  constexpr std::size_t kFirst = 6 + 2 * 16;
  EXPECT_EQ(file[6], 2);
  EXPECT_EQ(file[22], 0);  // 256 pixels are written as 0
  EXPECT_EQ(Word(file, 6 + 8, 4), bitmap.size());
  EXPECT_EQ(Word(file, 6 + 12, 4), kFirst);
  EXPECT_EQ(Word(file, 22 + 8, 4), png.size());
  EXPECT_EQ(Word(file, 22 + 12, 4), kFirst + bitmap.size());
  ASSERT_EQ(file.size(), kFirst + bitmap.size() + png.size());
  EXPECT_TRUE(std::equal(png.begin(), png.end(), file.end() - 4));
}

// The banner read back from its pixels, as the icons are: the installer's size, the icon's four
// colours alone, the frame all round, and every cell, wall and step of the route where the
// layout puts them.
TEST(IconPictureTest, TheBannerIsDrawnAtTheInstallersSizeWithTheWholeMaze) {
  const WidePicture banner = DrawBanner();
  ASSERT_EQ(banner.width, 164);
  ASSERT_EQ(banner.height, 314);
  ASSERT_EQ(banner.argb.size(), static_cast<std::size_t>(164 * 314));
  const std::set<std::uint32_t> colours(banner.argb.begin(), banner.argb.end());
  EXPECT_EQ(colours, (std::set<std::uint32_t>{kFrame, kPassage, kWall, kRoute}));
  const IconGeometry& g = BannerGeometry();
  const auto at = [&banner](int x, int y) {
    return banner.argb[static_cast<std::size_t>(y) * 164 + static_cast<std::size_t>(x)];
  };
  for (int x = 0; x < banner.width; ++x) {
    EXPECT_EQ(at(x, 0), kFrame);
    EXPECT_EQ(at(x, banner.height - 1), kFrame);
  }
  for (int y = 0; y < banner.height; ++y) {
    EXPECT_EQ(at(g.frame - 1, y), kFrame);
    EXPECT_EQ(at(banner.width - g.frame, y), kFrame);
  }
  const std::vector<IconCell> route = BannerRoute();
  const auto on_route = [&route](IconCell c) {
    return std::find(route.begin(), route.end(), c) != route.end();
  };
  for (int row = 0; row < kBannerRows; ++row) {
    for (int col = 0; col < kIconCells; ++col) {
      const IconCell cell{row, col};
      EXPECT_EQ(at(Middle(g, col), Middle(g, row)), on_route(cell) ? kRoute : kPassage)
          << row << "," << col;
      if (row + 1 < kBannerRows) {
        const std::uint32_t below = at(Middle(g, col), Edge(g, row) + g.passage);
        EXPECT_EQ(below == kWall, !BannerWallOpen(cell, {row + 1, col})) << row << "," << col;
      }
    }
  }
}

TEST(BmpFileTest, HeadersThenRowsBottomFirstPaddedToFourBytes) {
  // Three pixels a row: 9 bytes, padded to 12.
  const WidePicture picture{3,
                            2,
                            {0xFF112233U, 0xFF445566U, 0xFF778899U,  //
                             0xFFAABBCCU, 0xFFDDEEFFU, 0x80010203U}};
  const std::vector<uint8_t> file = BmpFile(picture);
  ASSERT_EQ(file.size(), 14U + 40U + 2U * 12U);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Word(file, 2, 4), file.size());
  EXPECT_EQ(Word(file, 10, 4), 54U);  // where the pixels begin
  EXPECT_EQ(Word(file, 14, 4), 40U);
  EXPECT_EQ(Word(file, 18, 4), 3U);
  EXPECT_EQ(Word(file, 22, 4), 2U);  // positive: bottom row first
  EXPECT_EQ(Word(file, 26, 2), 1U);
  EXPECT_EQ(Word(file, 28, 2), 24U);
  EXPECT_EQ(Word(file, 30, 4), 0U);  // uncompressed
  EXPECT_EQ(Word(file, 34, 4), 24U);
  const std::vector<uint8_t> bottom{0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0};
  const std::vector<uint8_t> top{0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0};
  EXPECT_TRUE(std::equal(bottom.begin(), bottom.end(), file.begin() + 54));
  EXPECT_TRUE(std::equal(top.begin(), top.end(), file.begin() + 66));
}

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::string(QUORVEL_ICON_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The icon file the build made: every size Windows asks for at 100 % to 250 % scale, each image
// the icon drawn at that very size (never another size scaled), the largest as a PNG.
TEST(BuiltIconsTest, TheIcoHoldsEachSizeDrawnAtItsSize) {
  const std::vector<uint8_t> ico = ReadFile("quorvel.ico");
  ASSERT_GE(ico.size(), 6U);
  const std::uint32_t count = Word(ico, 4, 2);
  std::vector<int> sizes;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    ASSERT_LE(entry + 16, ico.size());
    const int size = ico[entry] == 0 ? 256 : ico[entry];
    sizes.push_back(size);
    const std::size_t bytes = Word(ico, entry + 8, 4);
    const std::size_t offset = Word(ico, entry + 12, 4);
    ASSERT_LE(offset + bytes, ico.size()) << size;
    const std::vector<uint8_t> image(ico.begin() + static_cast<long>(offset),
                                     ico.begin() + static_cast<long>(offset + bytes));
    if (size == 256) {
      EXPECT_EQ(image[1], 'P') << "the 256-pixel image is no PNG";
    } else {
      EXPECT_EQ(image, IcoBitmap(DrawIcon(*IconGeometryFor(size)))) << size;
    }
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

// The installer's picture the build made: a 164 x 314 bitmap of the banner.
TEST(BuiltIconsTest, TheInstallersPictureIsTheBannerAtItsSize) {
  const std::vector<uint8_t> bmp = ReadFile("installer/welcome.bmp");
  ASSERT_GE(bmp.size(), 54U);
  EXPECT_EQ(Word(bmp, 18, 4), 164U);
  EXPECT_EQ(Word(bmp, 22, 4), 314U);
  EXPECT_EQ(bmp, BmpFile(DrawBanner()));
}

}  // namespace
}  // namespace quorvel
