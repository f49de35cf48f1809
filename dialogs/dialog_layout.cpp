#include "dialogs/dialog_layout.h"

#include <algorithm>

#include "engine/numbers.h"

namespace quorvel {

int TwipsToPixels(int twips, int dots_per_inch) {
  return ToInt32(static_cast<double>(twips) * dots_per_inch / kTwipsPerInch);
}

ScreenPoint CentredPosition(int screen_width, int screen_height, int dialog_width,
                            int dialog_height) {
  return ScreenPoint{std::max(0, (screen_width - dialog_width) / 2),
                     std::max(0, (screen_height - dialog_height) / 2)};
}

}  // namespace quorvel
