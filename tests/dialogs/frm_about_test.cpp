/*
 * Checks the about box without a window: the tests build frmAbout, or read its static layout and
 * lines, and compare texts, outcomes and sizes. The SaverPasswords argument is the one input, and
 * only the description may depend on it. The OK button is looked up by using its enum value as an
 * index, which holds because the layout test pins the order.
 */
#include "dialogs/frm_about.h"

#include <gtest/gtest.h>

#include "dialogs/about_picture.h"

namespace quorvel {
namespace {

using A = AboutControl;

TEST(AboutTest, LoadSetsTheCaptionAndTheVersionLine) {
  const frmAbout about(SaverPasswords::Native);
  EXPECT_EQ(about.Caption(), "About Quorvel Saver");
  EXPECT_EQ(about.Text(A::lblVersion), "Version 1.3.0");
  EXPECT_NE(about.Text(A::lblTitle).find("Quorvel"), std::string::npos);
  EXPECT_NE(about.Text(A::lblDisclaimer).find("Kruskal"), std::string::npos);
  EXPECT_NE(about.Text(A::Label1).find("issue tracker"), std::string::npos);
}

// Only a platform with its own screen-saver passwords keeps the description's last sentence;
// everything else in the box is the same on every platform.
TEST(AboutTest, TheDescriptionMentionsScreenSaverPasswordsOnlyWhereTheSystemHasThem) {
  constexpr std::string_view kSummary =
      "Quorvel ScreenSaver is a screensaver that uses three randomly chosen algorithms to "
      "generate mazes and then solve them on screen.";
  const frmAbout native(SaverPasswords::Native);
  const frmAbout none(SaverPasswords::None);
  EXPECT_EQ(
      native.Text(A::lblDescription),
      std::string(kSummary) + "  Includes support for windows native screen saver passwords.");
  // The two spaces before the last sentence belong to the appended part, so the None text must end
  // right at the full stop.
  EXPECT_EQ(none.Text(A::lblDescription), kSummary);
  for (const auto& c : frmAbout::Layout()) {
    if (c.id != A::lblDescription) {
      EXPECT_EQ(native.Text(c.id), none.Text(c.id)) << c.name;
    }
  }
  EXPECT_EQ(native.Caption(), none.Caption());
}

TEST(AboutTest, OkEnterEscapeAndTheCloseBoxAllCloseTheBox) {
  frmAbout about(SaverPasswords::None);
  const auto& ok = frmAbout::Layout()[static_cast<std::size_t>(A::cmdOK)];
  EXPECT_EQ(ok.name, "cmdOK");
  // Enter and Escape are checked only through these two flags; the click and the close box are
  // called directly.
  EXPECT_TRUE(ok.is_default);
  EXPECT_TRUE(ok.is_cancel);
  EXPECT_EQ(about.Click(A::cmdOK), DialogOutcome::CloseDialog);
  EXPECT_EQ(about.QueryUnload(), DialogOutcome::CloseDialog);
}

TEST(AboutTest, LayoutMatchesTheControlOrderAndDrawsAnEtchedSeparator) {
  std::size_t index = 0;
  // A control out of place fails at its own position; a missing last one shows only in the count
  // below.
  for (const auto& c : frmAbout::Layout()) EXPECT_EQ(static_cast<std::size_t>(c.id), index++);
  EXPECT_EQ(index, kAboutControlCount);
  const auto lines = frmAbout::Lines();
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].color, Rgb(128, 128, 128));
  EXPECT_EQ(lines[0].width_pixels, 1);
  EXPECT_EQ(lines[1].color, Rgb(255, 255, 255));
  EXPECT_EQ(lines[1].width_pixels, 2);
  // The white line starts lower and further right than the grey one, which gives the engraved
  // look.
  EXPECT_GT(lines[1].y1, lines[0].y1);
  EXPECT_GT(lines[1].x1, lines[0].x1);
}

TEST(AboutTest, PictureHasThePictureSize) {
  const frmAbout about(SaverPasswords::None);
  EXPECT_EQ(about.Picture().Width(), kAboutPictureWidth);
  EXPECT_EQ(about.Picture().Height(), kAboutPictureHeight);
}

}  // namespace
}  // namespace quorvel
