/*
 * These tests paint onto small surfaces and read the pixels back, so they pin down exactly which
 * pixels each drawing operation touches. The fixture clears a surface to a known colour and turns
 * windows of it into rows of text that can be compared with a drawn picture. Two presenter doubles
 * record what the surface reports after each operation: the changed rectangle, or the single word
 * that filled it. The later tests move the surface between its own storage and a caller's buffer,
 * and check pixel layout, row padding and the empty surface.
 */
#include "engine/raster.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// The three colours must differ from each other for Picture to tell them apart. kBack is also not
// black, so a cleared pixel cannot be mistaken for one of a new surface.
constexpr Color kInk = Rgb(255, 255, 0);
constexpr Color kFill = Rgb(0, 0, 128);
constexpr Color kBack = Rgb(1, 2, 3);

// A 16 x 12 surface cleared to kBack, with a picture of it for failure messages.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // BackColor has to be set before Clear, which paints with it. FillColor is what BoxOutline
    // puts inside its frame.
    surface.BackColor = kBack;
    surface.FillColor = kFill;
    surface.Clear();
  }

  // Rows of '#' (ink), 'f' (fill) and '.' (untouched) over the given window.
  std::vector<std::string> Picture(int x1, int y1, int x2, int y2) const {
    // Both corners of the window are included: (0, 0) to (15, 6) gives 7 rows of 16 characters.
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
      std::string row;
      for (int x = x1; x <= x2; ++x) {
        const Color c = surface.Pixel(x, y);
        // Any colour outside the three becomes '?', which no expected picture contains, so a stray
        // colour fails the comparison.
        row += c == kInk ? '#' : c == kFill ? 'f' : c == kBack ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  RasterSurface surface{16, 12};
};

using Rows = std::vector<std::string>;

// The end point is left out whichever way the line runs. East from 2 to 6 paints x 2 to 5, west
// from 6 to 2 paints x 6 to 3, and north from y 4 to 1 paints y 4 to 2.
TEST_F(RasterTest, LinesPaintUpToButNotIncludingTheirEndPoint) {
  surface.Line(2, 1, 6, 1, kInk);    // east
  surface.Line(6, 3, 2, 3, kInk);    // west: the start at 6 is painted, 2 is not
  surface.Line(8, 1, 8, 4, kInk);    // south
  surface.Line(10, 4, 10, 1, kInk);  // north
  surface.Line(12, 1, 15, 4, kInk);  // diagonal
  surface.Line(1, 6, 1, 6, kInk);    // no length, nothing painted
  EXPECT_EQ(Picture(0, 0, 15, 6), (Rows{
                                      "................",
                                      "..####..#...#...",
                                      "........#.#..#..",
                                      "...####.#.#...#.",
                                      "..........#.....",
                                      "................",
                                      "................",
                                  }));
}

TEST_F(RasterTest, AWidePenPaintsASquareCentredOnEveryPixel) {
  surface.DrawWidth = 3;
  // The line's own pixels are x 3 to 6 at y 2. A pen of 3 adds one pixel on every side of each,
  // giving x 2 to 7 and y 1 to 3.
  surface.Line(3, 2, 7, 2, kInk);
  EXPECT_EQ(Picture(0, 0, 9, 4), (Rows{
                                     "..........",
                                     "..######..",
                                     "..######..",
                                     "..######..",
                                     "..........",
                                 }));
}

TEST_F(RasterTest, BoxesCoverBothCornersInEitherOrder) {
  // Unlike a line, a box includes both of its corners: x 2 to 5 and y 1 to 4, four pixels each
  // way. The outline below does the same, with x 9 to 13 and y 2 to 5 left for the fill.
  surface.FilledBox(5, 4, 2, 1, kInk);
  surface.BoxOutline(14, 6, 8, 1, kInk);
  EXPECT_EQ(Picture(0, 0, 15, 7), (Rows{
                                      "................",
                                      "..####..#######.",
                                      "..####..#fffff#.",
                                      "..####..#fffff#.",
                                      "..####..#fffff#.",
                                      "........#fffff#.",
                                      "........#######.",
                                      "................",
                                  }));
}

TEST_F(RasterTest, AThreePixelPenGivesAThreePixelFrameAroundTheFill) {
  surface.DrawWidth = 3;
  // The frame is centred on the box's edges, so ink reaches one pixel outside them, x 1 to 11 and
  // y 1 to 10, and one pixel inside. That leaves the fill x 4 to 8 and y 4 to 7.
  surface.BoxOutline(2, 2, 10, 9, kInk);
  EXPECT_EQ(Picture(0, 0, 12, 11), (Rows{
                                       ".............",
                                       ".###########.",
                                       ".###########.",
                                       ".###########.",
                                       ".###fffff###.",
                                       ".###fffff###.",
                                       ".###fffff###.",
                                       ".###fffff###.",
                                       ".###########.",
                                       ".###########.",
                                       ".###########.",
                                       ".............",
                                   }));
}

TEST_F(RasterTest, NarrowOutlinesHaveNoInterior) {
  // Columns 2 and 3 are both border, and the second box has a single column, so no fill colour may
  // appear in either.
  surface.BoxOutline(2, 2, 3, 4, kInk);
  surface.BoxOutline(6, 2, 6, 4, kInk);
  EXPECT_EQ(Picture(1, 1, 7, 5), (Rows{
                                     ".......",
                                     ".##..#.",
                                     ".##..#.",
                                     ".##..#.",
                                     ".......",
                                 }));
}

TEST_F(RasterTest, EveryOperationClipsToTheSurface) {
  surface.FilledBox(-5, -5, 1, 1, kInk);
  // Drawn before the pen is widened, so it paints row 11 alone, across the full width.
  surface.Line(-10, 11, 30, 11, kInk);
  surface.DrawWidth = 3;
  // Only the top left of this frame is on the surface. Its pen reaches one pixel out from (14,
  // 10), which is why row 9 has ink at x 13 to 15.
  surface.BoxOutline(14, 10, 40, 40, kInk);
  surface.FilledBox(100, 100, 200, 200, kInk);
  EXPECT_EQ(Picture(0, 0, 15, 11)[0], "##..............");
  EXPECT_EQ(Picture(0, 0, 15, 11)[1], "##..............");
  EXPECT_EQ(Picture(0, 0, 15, 11)[9], ".............###");
  EXPECT_EQ(Picture(0, 0, 15, 11)[11], "################");
}

TEST_F(RasterTest, CoordinatesRoundToNearestWithHalvesToEven) {
  // 2.5 goes down to 2, while 1.5 and 3.5 go up to 2 and 4. Rounding halves upward would start the
  // box at x 3 instead.
  surface.FilledBox(2.5F, 1.5F, 3.5F, 1.5F, kInk);  // x 2 to 4, y 2
  EXPECT_EQ(Picture(0, 1, 5, 3), (Rows{"......", "..###.", "......"}));
}

// Overrides Changed alone. Plain fills are announced through Filled, so this class sees them
// because the default Filled passes the rectangle on to Changed.
class RecordingPresenter final : public Presenter {
 public:
  void Changed(const PixelRect& changed) override { rects.push_back(changed); }
  std::vector<PixelRect> rects;
};

TEST_F(RasterTest, ThePresenterIsToldTheChangedRectangleOfEachOperation) {
  RecordingPresenter presenter;
  // The surface is given a pointer, so the presenter has to stay alive for as long as the surface
  // draws.
  surface.SetPresenter(&presenter);
  surface.FilledBox(5, 7, 2, 3, kInk);
  surface.Line(-4, 0, 3, 0, kInk);
  surface.FilledBox(50, 50, 60, 60, kInk);  // entirely outside: nothing to show
  surface.Clear();
  // Four operations but three reports, as the box that is clipped away completely must not produce
  // an empty rectangle.
  ASSERT_EQ(presenter.rects.size(), 3U);
  const PixelRect& box = presenter.rects[0];
  EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}),
            (std::vector<int>{2, 3, 4, 5}));
  // The line covers x -4 to 2 without its end point, and clipping leaves x 0 to 2, so the reported
  // width is 3.
  const PixelRect& line = presenter.rects[1];
  EXPECT_EQ((std::vector<int>{line.x, line.y, line.width, line.height}),
            (std::vector<int>{0, 0, 3, 1}));
  const PixelRect& all = presenter.rects[2];
  EXPECT_EQ((std::vector<int>{all.x, all.y, all.width, all.height}),
            (std::vector<int>{0, 0, 16, 12}));
}

// Keeps one entry per report in order: the word for an operation that was a single fill, nullopt
// for one that only gave a rectangle.
class FillRecordingPresenter final : public Presenter {
 public:
  void Changed(const PixelRect&) override { words.emplace_back(std::nullopt); }
  void Filled(const PixelRect&, uint32_t word) override { words.emplace_back(word); }
  std::vector<std::optional<uint32_t>> words;
};

TEST_F(RasterTest, ThePresenterIsToldTheWordOfAnOperationThatWasOneFill) {
  FillRecordingPresenter presenter;
  surface.SetPresenter(&presenter);
  // Encoded through the surface's own format, so the expectation holds whatever layout the surface
  // uses.
  const uint32_t ink = surface.Format().Encode(kInk);
  surface.FilledBox(5, 7, 2, 3, kInk);
  surface.Line(0, 4, 9, 4, kInk);        // straight: one rectangle
  surface.Line(0, 0, 5, 3, kInk);        // diagonal: a run of dots
  surface.BoxOutline(2, 2, 9, 9, kInk);  // the fill colour inside, the ink around
  surface.Clear();
  EXPECT_EQ(presenter.words,
            (std::vector<std::optional<uint32_t>>{ink, ink, std::nullopt, std::nullopt,
                                                  surface.Format().Encode(kBack)}));
}

// A backend's layout: blue in the low byte, red in the third, opaque alpha on top (0xAARRGGBB).
constexpr PixelFormat kBgra{16, 8, 0, 0xFF000000U};

TEST(PixelFormat, EncodesAndDecodesThePackedColourValue) {
  const Color c = Rgb(0x12, 0x34, 0x56);
  // The default layout has red 0x12 in the lowest byte, then green, then blue, and adds no
  // constant bits.
  EXPECT_EQ(PixelFormat{}.Encode(c), 0x563412U);
  EXPECT_EQ(kBgra.Encode(c), 0xFF123456U);
  EXPECT_EQ(kBgra.Decode(0xFF123456U), c);
  EXPECT_EQ(kBgra.Decode(0x00123456U), c);  // the constant bits carry no colour
}

TEST_F(RasterTest, DrawsIntoAnAttachedBufferInItsLayoutAndKeepsThePictureAcrossTheSwitch) {
  surface.FilledBox(1, 1, 2, 2, kInk);
  constexpr int kStride = 20;  // rows padded past the surface's width
  // The filler is not an encoding of any colour in kBgra, whose top byte is 0xFF, so a word that
  // still holds it was never written.
  std::vector<uint32_t> buffer(static_cast<std::size_t>(kStride) * 12, 0xDEADBEEFU);
  surface.AttachBuffer(buffer.data(), kStride, kBgra);
  ASSERT_TRUE(surface.HasBuffer());
  // The picture so far came along, converted.
  EXPECT_EQ(buffer[kStride + 1], kBgra.Encode(kInk));
  // A pixel is at y * kStride + x, so the word checked above, kStride + 1, is pixel (1, 1) and
  // this one is pixel (0, 0).
  EXPECT_EQ(buffer[0], kBgra.Encode(kBack));
  surface.FilledBox(4, 3, 5, 3, kFill);
  EXPECT_EQ(buffer[3 * kStride + 4], kBgra.Encode(kFill));
  EXPECT_EQ(surface.Pixel(5, 3), kFill);
  EXPECT_EQ(surface.Pixel(1, 1), kInk);
  // Padding beyond the width is never written, even by a clear.
  surface.Clear();
  // Word 16 is the first one past the width in row 0, and 11 * 20 + 19 = 239 is the last word of
  // the whole buffer.
  EXPECT_EQ(buffer[16], 0xDEADBEEFU);
  EXPECT_EQ(buffer[11 * kStride + 19], 0xDEADBEEFU);
  surface.FilledBox(0, 0, 0, 0, kInk);
  // Detaching brings the picture back into the surface's own storage as plain colours, including
  // the pixel that was just drawn in the buffer.
  surface.DetachBuffer();
  EXPECT_FALSE(surface.HasBuffer());
  EXPECT_EQ(surface.Pixels()[0], kInk);
  EXPECT_EQ(surface.Pixels()[1], kBack);
  surface.FilledBox(1, 0, 1, 0, kFill);
  EXPECT_EQ(buffer[1], kBgra.Encode(kBack));  // the buffer is no longer drawn into
}

TEST(Raster, ANewSurfaceIsBlackInItsOwnStorageAndInABufferItIsHanded) {
  RasterSurface fresh(4, 3);
  EXPECT_EQ(fresh.Pixel(3, 2), Rgb(0, 0, 0));
  RasterSurface handed(4, 3);
  std::vector<uint32_t> buffer(12, 0x12345678U);
  // Attaching overwrites what the buffer held with the surface's picture. Black becomes 0xFF000000
  // because the layout's constant alpha bits are added to every word.
  handed.AttachBuffer(buffer.data(), 4, kBgra);
  EXPECT_EQ(buffer, std::vector<uint32_t>(12, 0xFF000000U));
  handed.Resize(2, 2);  // lets the buffer go
  EXPECT_FALSE(handed.HasBuffer());
  EXPECT_EQ(handed.Pixels(), std::vector<Color>(4, 0));
}

TEST(Raster, AnEmptySurfaceTakesEveryOperation) {
  // A default surface has no pixels, so each operation must clip to nothing and leave the storage
  // empty.
  RasterSurface empty;
  empty.Clear();
  empty.Line(0, 0, 5, 5, kInk);
  empty.BoxOutline(0, 0, 5, 5, kInk);
  empty.FilledBox(0, 0, 5, 5, kInk);
  EXPECT_TRUE(empty.Pixels().empty());
}

}  // namespace
}  // namespace quorvel
