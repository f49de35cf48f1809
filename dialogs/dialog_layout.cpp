/*
 * Converts design positions from twips to device pixels at a given resolution and centres a dialog
 * on its screen. A line's two edges go through the same rounding as other positions.
 */
#include "dialogs/dialog_layout.h"

#include <algorithm>

#include "engine/numbers.h"

namespace quorvel {
namespace {

constexpr int kTwipsPerPixelAt96 = 15;

}  // namespace

int TwipsToPixels(int twips, int dots_per_inch) {
  return ToInt32(static_cast<double>(twips) * dots_per_inch / kTwipsPerInch);
}

PixelRect HorizontalLinePixels(const LineLayout& line, int dots_per_inch) {
  const int left = TwipsToPixels(std::min(line.x1, line.x2), dots_per_inch);
  const int right = TwipsToPixels(std::max(line.x1, line.x2), dots_per_inch);
  const int top = TwipsToPixels(line.y1, dots_per_inch);
  // At 96 dots per inch a line at 2445 twips, one pixel wide, ends at 2460 twips and covers just
  // row 163.
  const int bottom = TwipsToPixels(line.y1 + line.width_pixels * kTwipsPerPixelAt96, dots_per_inch);
  return PixelRect{left, top, right - left, std::max(bottom - top, 1)};
}

ScreenPoint CentredPosition(int screen_width, int screen_height, int dialog_width,
                            int dialog_height) {
  return ScreenPoint{std::max(0, (screen_width - dialog_width) / 2),
                     std::max(0, (screen_height - dialog_height) / 2)};
}

}  // namespace quorvel
