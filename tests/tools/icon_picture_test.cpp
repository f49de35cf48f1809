// The icon's text picture: what a broken picture reports, how scaling blends and keeps edges, and
// that the SVG paints every pixel once in its own colour.
#include "tools/icons/icon_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000U;
constexpr std::uint32_t kBlue = 0xFF0000FFU;
constexpr char kTwoByTwo[] = "# two colours\ncolour r FF0000\ncolour b 0000ff\nrb\nbr\n";

IconPicture Parse(const std::string& text) {
  std::string error;
  const auto picture = ParseIconText(text, error);
  EXPECT_TRUE(picture.has_value()) << error;
  return picture.value_or(IconPicture{});
}

TEST(IconPictureTest, ReadsColoursAndRowsTopFirst) {
  const IconPicture picture = Parse(kTwoByTwo);
  ASSERT_EQ(picture.size, 2);
  EXPECT_EQ(picture.argb, (std::vector<std::uint32_t>{kRed, kBlue, kBlue, kRed}));
}

TEST(IconPictureTest, BrokenPicturesSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"# nothing but a comment\n", "no rows"},
      {"colour r FF00\nr\n", "line 1: expected"},
      {"colour r FF00GG\nr\n", "line 1: expected"},
      {"colour r FF0000\nrr\nr\n", "a row of 1 pixels in a picture of 2 rows"},
      {"colour r FF0000\nrx\nrr\n", "no colour for the character 'x'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseIconText(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(IconPictureTest, WholeEnlargementsKeepHardEdgesAndReductionsBlend) {
  const IconPicture source = Parse(kTwoByTwo);
  const IconPicture doubled = ScaleIcon(source, 4);
  ASSERT_EQ(doubled.argb.size(), 16U);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(doubled.argb[static_cast<std::size_t>(y * 4 + x)],
                (x < 2) == (y < 2) ? kRed : kBlue)
          << x << "," << y;
    }
  }
  // Half red, half blue, rounded to nearest: 0x80 each.
  EXPECT_EQ(ScaleIcon(source, 1).argb, (std::vector<std::uint32_t>{0xFF800080U}));
  // Three pixels over two: the middle one is the blend of its two halves.
  const IconPicture odd = ScaleIcon(source, 3);
  EXPECT_EQ(odd.argb[0], kRed);
  EXPECT_EQ(odd.argb[1], 0xFF800080U);
  EXPECT_EQ(odd.argb[4], 0xFF800080U);
}

// Paints the SVG's rectangles onto an empty picture and checks each pixel is painted once.
TEST(IconPictureTest, SvgPaintsEveryPixelOnceInItsColour) {
  const IconPicture picture = Parse("colour a 102030\ncolour b A0B0C0\naab\nbbb\naba\n");
  const std::string svg = IconSvg(picture);
  EXPECT_NE(svg.find("viewBox=\"0 0 3 3\""), std::string::npos);
  std::vector<std::uint32_t> painted(9, 0);
  std::vector<int> times(9, 0);
  const std::regex rect(
      R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="#([0-9A-F]{6})"/>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it) {
    const int x = std::stoi((*it)[1]);
    const int y = std::stoi((*it)[2]);
    const int width = std::stoi((*it)[3]);
    const auto colour = 0xFF000000U | static_cast<std::uint32_t>(std::stoul((*it)[4], nullptr, 16));
    for (int i = x; i < x + width; ++i) {
      ASSERT_LT(i, 3);
      painted[static_cast<std::size_t>(y * 3 + i)] = colour;
      ++times[static_cast<std::size_t>(y * 3 + i)];
    }
  }
  EXPECT_EQ(painted, picture.argb);
  EXPECT_EQ(times, std::vector<int>(9, 1));
}

}  // namespace
}  // namespace quorvel
