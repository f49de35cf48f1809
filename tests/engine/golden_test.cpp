// One small solved maze drawn by the saver's own cycle, compared pixel for pixel with the image
// kept in golden/. Set QUORVEL_UPDATE_GOLDEN=1 to rewrite the image after a deliberate change.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/colors.h"
#include "engine/raster.h"
#include "engine/run_cycle.h"
#include "generators/generators.h"
#include "solver/solver.h"
#include "tests/engine/maze_harness.h"

namespace quorvel {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Seed, surface size and cell range together fix the picture. Changing one of them, or the number
// or order of the draws a cycle takes, calls for a new image.
constexpr uint32_t kSeed = 11;
constexpr MazeAlgorithms kAlgorithms{GenerateDFS, GeneratePrim, GenerateKruskal, SolveMaze};

std::string GoldenPath() {
  return std::string(QUORVEL_GOLDEN_DIR) + "/solved_maze.png";
}

// Splits each pixel into three bytes, red first as PNG_FORMAT_RGB wants them. Red is the low byte
// of a Color, so 0x00FFFF gives 255, 255, 0.
std::vector<png_byte> ToRgb(const RasterSurface& s) {
  std::vector<png_byte> rgb;
  for (const Color c : s.Pixels()) {
    const auto v = static_cast<uint32_t>(c);
    rgb.push_back(static_cast<png_byte>(v & 0xFFU));
    rgb.push_back(static_cast<png_byte>((v >> 8U) & 0xFFU));
    rgb.push_back(static_cast<png_byte>((v >> 16U) & 0xFFU));
  }
  return rgb;
}

TEST(GoldenImageTest, ASmallSolvedMazeMatchesItsImagePixelForPixel) {
  RasterSurface surface(kWidth, kHeight);
  DefaultRandom random(kSeed);
  testing::MazeHarness h(&surface, &random);
  // Replaces the harness's DistinctRoles, whose values 1 to 7 serve only to tell recorded calls
  // apart.
  h.colors = ColorRoles{};
  h.settings.MinCellSize = 5;
  h.settings.MaxCellSize = 9;
  MazeContext ctx = h.Context();
  const CycleResult result = RunOneCycle(ctx, kAlgorithms, CycleStage::Solved);
  ASSERT_TRUE(result.laid_out);
  const std::vector<png_byte> drawn = ToRgb(surface);

  // An update run still goes on to the comparison below, so the file just written is read back and
  // checked too.
  if (std::getenv("QUORVEL_UPDATE_GOLDEN") != nullptr) {
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = kWidth;
    out.height = kHeight;
    out.format = PNG_FORMAT_RGB;
    ASSERT_NE(
        png_image_write_to_file(&out, GoldenPath().c_str(), 0, drawn.data(), kWidth * 3, nullptr),
        0);
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, GoldenPath().c_str()), 0) << GoldenPath();
  // Has to stand between the two read calls: the first fills in the file's own format, the second
  // converts to the one set here.
  image.format = PNG_FORMAT_RGB;
  // The loop below indexes golden by the size of drawn, 64 * 48 * 3 = 9216 bytes, so an image of
  // another size must stop the test here.
  ASSERT_EQ(image.width, static_cast<png_uint_32>(kWidth));
  ASSERT_EQ(image.height, static_cast<png_uint_32>(kHeight));
  std::vector<png_byte> golden(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, golden.data(), 0, nullptr), 0);

  int differing = 0;
  for (std::size_t i = 0; i < drawn.size(); i += 3) {
    if (drawn[i] != golden[i] || drawn[i + 1] != golden[i + 1] || drawn[i + 2] != golden[i + 2]) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels differ from " << GoldenPath();
}

}  // namespace
}  // namespace quorvel
