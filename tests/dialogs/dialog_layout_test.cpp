#include "dialogs/dialog_layout.h"

#include <gtest/gtest.h>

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
