/*
 * Checks the JSON that the options and about dialogs become for the page, and the conversion of
 * surface pixels to RGBA bytes. The JSON is searched for exact fragments, not parsed, so key order
 * and spacing count. Find gives back a fragment's offset, which the first test compares from
 * control to control.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"
#include "platform/web/dialog_json.h"
#include "platform/web/rgba.h"
#include "settings/memory_store.h"

namespace quorvel {
namespace {

using C = OptionsControl;

// A miss fails the test without ending it and returns npos; as the largest offset, that passes the
// next order check but makes later controls that are found look out of order.
std::size_t Find(const std::string& json, const std::string& part) {
  const std::size_t at = json.find(part);
  EXPECT_NE(at, std::string::npos) << part << " is not in " << json;
  return at;
}

TEST(DialogJsonTest, OptionsListEveryControlInTheModelsOrderWithItsState) {
  MemoryStore store;
  SaverSettings settings;
  frmOptions dialog(store, settings);
  dialog.SetChecked(C::chkShowSolves, false);
  const std::string json = OptionsJson(dialog);
  std::size_t previous = 0;
  for (const auto& c : frmOptions::Layout()) {
    const std::size_t at = Find(json, "\"name\":\"" + std::string(c.name) + "\"");
    EXPECT_GE(at, previous) << c.name << " is out of order";
    previous = at;
  }
  Find(json, "\"name\":\"optAlgPrim\",\"kind\":\"option\",\"frame\":\"Frame1\"");
  Find(json, "\"name\":\"cmdCancel\",\"kind\":\"button\",\"frame\":\"\",\"cancel\":true");
  Find(json,
       "\"name\":\"chkShowBackTracks\",\"kind\":\"check\",\"frame\":\"\",\"cancel\":false,"
       "\"text\":\"Show BackTracks\",\"enabled\":false,\"checked\":false");
  Find(json,
       "\"name\":\"sldMaxCellSize\",\"kind\":\"scroll\",\"frame\":\"\",\"cancel\":false,"
       "\"text\":\"\",\"enabled\":true,\"checked\":false,\"selected\":false,\"value\":40,"
       "\"min\":4,\"max\":50,\"step\":1,\"page\":5}");
}

TEST(DialogJsonTest, TypedTextIsEscapedSoThePageReadsItBack) {
  MemoryStore store;
  SaverSettings settings;
  frmOptions dialog(store, settings);
  dialog.SetText(C::txtGenSpeed, "a\"b\\c\td\x01");
  Find(OptionsJson(dialog), R"("text":"a\"b\\c\u0009d\u0001")");
}

TEST(DialogJsonTest, AboutGivesItsCaptionAndEveryTextButThePicture) {
  const frmAbout about(SaverPasswords::None);
  const std::string json = AboutJson(about);
  Find(json, "{\"caption\":\"About Quorvel Saver\",\"texts\":{");
  Find(json, "\"lblVersion\":\"" + about.Text(AboutControl::lblVersion) + "\"");
  Find(json, "\"cmdOK\":\"OK\"}}");
  EXPECT_EQ(json.find("Picture1"), std::string::npos);
  // The title's line break travels escaped.
  EXPECT_EQ(json.find('\n'), std::string::npos);
}

TEST(RgbaTest, ConvertsOnlyTheRectangleIntoOpaqueRedGreenBlueBytes) {
  RasterSurface surface(3, 2);
  surface.FilledBox(0, 0, 2, 1, Rgb(10, 20, 30));
  std::array<uint8_t, 3 * 2 * kRgbaBytes> rgba{};
  // The box's corners are inclusive, so all six pixels are filled, but only two are converted.
  // They keep their place in the full image: column 1 of row 1 starts at byte (1 * 3 + 1) * 4 =
  // 16.
  ToRgba(surface, PixelRect{1, 1, 2, 1}, rgba.data());
  const std::array<uint8_t, 3 * 2 * kRgbaBytes> expected{
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30, 255, 10, 20, 30, 255};
  EXPECT_EQ(rgba, expected);
}

}  // namespace
}  // namespace quorvel
