// The design of a dialog as the views build it: one table of controls in twips, the lines, and
// the dialog's own caption and client size. Positions are twips (1/1440 inch) from the top-left
// corner of the client area, or of the container (a frame) for the controls inside one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/surface.h"

namespace quorvel {

constexpr int kTwipsPerInch = 1440;

enum class ControlKind {
  CheckBox,
  Frame,
  OptionButton,
  Label,
  ScrollBar,
  TextBox,
  Button,
  Picture
};

template <typename Id>
struct ControlLayout {
  Id id;
  std::string_view name;  // the control's name, e.g. "chkIgnoreMouse"
  ControlKind kind;
  std::string_view caption;  // the design caption or text; the model's state has the live one
  int16_t left;
  int16_t top;
  int16_t width;
  int16_t height;
  std::optional<Id> container;  // the frame that holds it, or none for the client area
  bool centred = false;         // a label whose text is centred
  bool is_default = false;      // Enter presses it
  bool is_cancel = false;       // Escape presses it
  bool black_text = false;      // a label drawn in black whatever the theme's text colour
};

// A straight line drawn on the client area, from (x1, y1) to (x2, y2) in twips.
struct LineLayout {
  std::string_view name;
  int16_t index;
  int16_t x1;
  int16_t y1;
  int16_t x2;
  int16_t y2;
  Color color;
  int16_t width_pixels;
};

struct DialogFrame {
  std::string_view caption;  // the design caption
  int16_t client_width;      // twips
  int16_t client_height;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Twips to pixels at the given dots per inch, to the nearest pixel (15 twips a pixel at 96).
int TwipsToPixels(int twips, int dots_per_inch);

// The pixels a horizontal line of the layout covers at the given dots per inch. Its pen's width is
// given in pixels at 96 dots per inch, so the band spans that many times 15 twips from the line's
// row downwards, and both of its edges are rounded like every other twip position: a line drawn
// right below another (an etched separator) starts on the row after it ends, at every
// resolution. Never less than one pixel high; the right end is not covered, as with any line.
PixelRect HorizontalLinePixels(const LineLayout& line, int dots_per_inch);

// Where a dialog of the given pixel size stands centred on a screen of the given pixel size:
// (screen - dialog) / 2 on each axis, never above or left of the screen's corner, so that a
// dialog larger than the screen still shows its caption.
ScreenPoint CentredPosition(int screen_width, int screen_height, int dialog_width,
                            int dialog_height);

}  // namespace quorvel
