#include "dialogs/dialog_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"

namespace quorvel {
namespace {

TEST(DialogLayoutTest, TwipsBecomePixelsAtTheScreensResolution) {
  EXPECT_EQ(TwipsToPixels(4575, 96), 305);
  EXPECT_EQ(TwipsToPixels(4125, 96), 275);
  EXPECT_EQ(TwipsToPixels(15, 96), 1);
  EXPECT_EQ(TwipsToPixels(4575, 144), 458);  // 457.5, the half to the even neighbour
  EXPECT_EQ(TwipsToPixels(0, 96), 0);
}

TEST(DialogLayoutTest, TheEtchedSeparatorsWhiteLineLiesBelowAndRightOfTheGreyAtEveryResolution) {
  const auto lines = frmAbout::Lines();
  ASSERT_EQ(lines.size(), 2U);
  const LineLayout& grey = lines[0];
  const LineLayout& white = lines[1];
  ASSERT_EQ(grey.color, 0x808080);
  ASSERT_EQ(white.color, 0xFFFFFF);
  {
    // At 96 dots per inch: the grey row 163 from column 6, the white rows 164 and 165 from 7, both
    // to column 376.
    const PixelRect g = HorizontalLinePixels(grey, 96);
    const PixelRect w = HorizontalLinePixels(white, 96);
    EXPECT_EQ(g.y, 163);
    EXPECT_EQ(g.height, 1);
    EXPECT_EQ(g.x, 6);
    EXPECT_EQ(g.x + g.width, 377);
    EXPECT_EQ(w.y, 164);
    EXPECT_EQ(w.height, 2);
    EXPECT_EQ(w.x, 7);
    EXPECT_EQ(w.x + w.width, 377);
  }
  for (int dpi = 96; dpi <= 288; ++dpi) {
    const PixelRect g = HorizontalLinePixels(grey, dpi);
    const PixelRect w = HorizontalLinePixels(white, dpi);
    EXPECT_GE(g.height, 1) << dpi;
    EXPECT_EQ(w.y, g.y + g.height) << dpi;  // right below, never over the grey
    EXPECT_GE(w.height, g.height) << dpi;
    EXPECT_GT(w.x, g.x) << dpi;
    EXPECT_EQ(w.x + w.width, g.x + g.width) << dpi;
    // The pens keep their widths in proportion to the resolution, to within the rounding.
    EXPECT_LE(std::abs(g.height - dpi / 96.0), 1.0) << dpi;
    EXPECT_LE(std::abs(w.height - 2 * dpi / 96.0), 1.0) << dpi;
  }
}

TEST(DialogLayoutTest, CentredPositionKeepsTheDialogOnScreen) {
  EXPECT_EQ(CentredPosition(1024, 768, 305, 275).x, 359);
  EXPECT_EQ(CentredPosition(1024, 768, 305, 275).y, 246);
  EXPECT_EQ(CentredPosition(200, 100, 305, 275).x, 0);
  EXPECT_EQ(CentredPosition(200, 100, 305, 275).y, 0);
}

// Every control of the options dialog lies inside the client area, or inside its frame.
TEST(DialogLayoutTest, OptionsControlsFitTheirContainers) {
  const auto layout = frmOptions::Layout();
  for (const auto& c : layout) {
    int width = frmOptions::kFrame.client_width;
    int height = frmOptions::kFrame.client_height;
    if (c.container) {
      const auto& frame = layout[static_cast<std::size_t>(*c.container)];
      EXPECT_EQ(frame.kind, ControlKind::Frame);
      width = frame.width;
      height = frame.height;
    }
    EXPECT_LE(c.left + c.width, width) << c.name;
    EXPECT_LE(c.top + c.height, height) << c.name;
  }
}

}  // namespace
}  // namespace quorvel
