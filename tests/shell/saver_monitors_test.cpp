/*
 * Checks two rectangle calculations against tables of hand-worked layouts: which monitors each get
 * a part of the saver and in what order, and which areas of a screen those parts leave bare. Both
 * results pass through one text formatter, so a row states its whole expected list as a string and
 * a wrong order fails just as a wrong size does. The two tests share no state, and the second
 * writes its parts out by hand rather than taking them from the first calculation.
 */
#include "shell/saver_monitors.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace quorvel {
namespace {

// Writes each rectangle as width x height + x + y, in list order with one space between, so an
// empty list gives an empty string.
std::string Describe(const std::vector<PixelRect>& rects) {
  std::string text;
  for (const PixelRect& r : rects) {
    if (!text.empty()) text += ' ';
    text += std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
            "+" + std::to_string(r.y);
  }
  return text;
}

// The rows expect the primary first, then the rest by top edge and, where tops are equal, by left
// edge: a monitor at 700,10 precedes one at 50,200. A rectangle wholly inside another yields one
// part, normally the larger, while partial overlap keeps both.
TEST(SaverMonitorsTest, OnePartPerMonitorTheLeadersFirst) {
  struct Case {
    const char* what;
    // In these rows the first flag after a rectangle marks the primary and the second a declared
    // monitor. Declared ones displace an automatic monitor around them even though it is larger:
    // 3000x1000 gives way to parts 1000 and 1500 wide.
    std::vector<MonitorRect> monitors;
    const char* parts;
  };
  const Case cases[] = {
      {"none", {}, ""},
      {"one", {{{0, 0, 1024, 768}}}, "1024x768+0+0"},
      {"side by side, listed right first",
       {{{1280, 0, 1920, 1080}}, {{0, 0, 1280, 1024}}},
       "1280x1024+0+0 1920x1080+1280+0"},
      {"offset heights",
       {{{0, 560, 1920, 1080}}, {{1920, 0, 2560, 1440}}},
       "2560x1440+1920+0 1920x1080+0+560"},
      {"stacked",
       {{{320, 1440, 1920, 1080}}, {{0, 0, 2560, 1440}}},
       "2560x1440+0+0 1920x1080+320+1440"},
      {"the primary leads wherever it is",
       {{{0, 0, 1280, 1024}}, {{1280, 0, 1920, 1080}, true}},
       "1920x1080+1280+0 1280x1024+0+0"},
      {"mirrored: one part", {{{0, 0, 1920, 1080}}, {{0, 0, 1920, 1080}}}, "1920x1080+0+0"},
      {"mirrored beside a third",
       {{{1920, 0, 1024, 768}}, {{0, 0, 1920, 1080}}, {{0, 0, 1920, 1080}, true}},
       "1920x1080+0+0 1024x768+1920+0"},
      {"a clone at a smaller mode goes with the larger",
       {{{0, 0, 1024, 768}, true}, {{0, 0, 1920, 1080}}, {{1920, 0, 800, 600}}},
       "1920x1080+0+0 800x600+1920+0"},
      {"overlapping in part: two parts",
       {{{0, 0, 1000, 1000}}, {{500, 500, 1000, 1000}}},
       "1000x1000+0+0 1000x1000+500+500"},
      {"touching at a corner",
       {{{1024, 768, 800, 600}}, {{0, 0, 1024, 768}}},
       "1024x768+0+0 800x600+1024+768"},
      {"a square of four touching at edges and the middle corner",
       {{{100, 100, 100, 100}}, {{0, 100, 100, 100}}, {{100, 0, 100, 100}}, {{0, 0, 100, 100}}},
       "100x100+0+0 100x100+100+0 100x100+0+100 100x100+100+100"},
      {"no monitor at the origin: the top-left one leads",
       {{{50, 200, 640, 480}}, {{700, 10, 640, 480}}},
       "640x480+700+10 640x480+50+200"},
      {"empty and negative sizes dropped",
       {{{0, 0, 0, 768}}, {{0, 0, 1024, 0}}, {{5, 5, -10, 20}}, {{0, 0, 1024, 768}}},
       "1024x768+0+0"},
      {"only empty ones", {{{0, 0, 0, 0}, true}}, ""},
      {"declared monitors replace the automatic one they lie in",
       {{{0, 0, 3000, 1000}, true},
        {{0, 0, 1000, 1000}, false, true},
        {{1500, 0, 1500, 1000}, false, true}},
       "1000x1000+0+0 1500x1000+1500+0"},
      {"an automatic monitor without declared ones stays beside them",
       {{{0, 0, 1000, 1000}, false, true}, {{1000, 0, 800, 600}}},
       "1000x1000+0+0 800x600+1000+0"},
      {"a declared monitor inside another declared one goes with the larger",
       {{{0, 0, 2000, 1000}}, {{0, 0, 2000, 1000}, false, true}, {{0, 0, 1000, 1000}, false, true}},
       "2000x1000+0+0"},
      {"far edges do not wrap",
       {{{INT_MAX - 10, 0, 10, 10}}, {{0, 0, 10, 10}}},
       "10x10+0+0 10x10+2147483637+0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(SaverMonitors(c.monitors)), c.parts) << c.what;
  }
}

// Strips are in screen coordinates. In the offset row the right part ends at 1440 of 1640, leaving
// 200 below it, and the left one starts at 560, leaving 560 above. A part from -500 that is 1000
// wide covers only up to 500.
TEST(SaverMonitorsTest, UncoveredStripsAreWhatNoMonitorCovers) {
  struct Case {
    const char* what;
    PixelRect screen;
    std::vector<PixelRect> parts;
    const char* strips;
  };
  const Case cases[] = {
      {"one monitor over the screen", {0, 0, 1024, 768}, {{0, 0, 1024, 768}}, ""},
      {"side by side over the screen",
       {0, 0, 2048, 768},
       {{1024, 0, 1024, 768}, {0, 0, 1024, 768}},
       ""},
      {"a strip between two declared monitors",
       {0, 0, 3000, 1000},
       {{0, 0, 1000, 1000}, {1500, 0, 1500, 1000}},
       "500x1000+1000+0"},
      {"offset heights leave a corner above the lower monitor and one below the higher",
       {0, 0, 4480, 1640},
       {{1920, 0, 2560, 1440}, {0, 560, 1920, 1080}},
       "1920x560+0+0 2560x200+1920+1440"},
      {"no monitor: the whole screen", {0, 0, 800, 600}, {}, "800x600+0+0"},
      {"monitors beyond the screen are cut to it",
       {0, 0, 1000, 1000},
       {{-500, -500, 1000, 2000}},
       "500x1000+500+0"},
      {"an empty screen has no strip", {0, 0, 0, 0}, {{0, 0, 10, 10}}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(UncoveredStrips(c.screen, c.parts)), c.strips) << c.what;
  }
}

}  // namespace
}  // namespace quorvel
