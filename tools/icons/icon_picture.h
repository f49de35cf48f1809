// Quorvel's icon as pixels: the text picture that the Windows resource is also made from, scaled
// to the sizes desktops ask for, and written out as SVG and as a C++ table for X11 windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A square picture, top row first, each pixel 0xAARRGGBB.
struct IconPicture {
  int size = 0;
  std::vector<std::uint32_t> argb;
};

// Reads the text picture: "#" comment lines, "colour <character> <RRGGBB>" lines, then one row a
// line, one character a pixel, as many rows as columns. nullopt and a one-line reason on any
// fault, so a broken picture stops the build instead of shipping a wrong icon.
std::optional<IconPicture> ParseIconText(std::string_view text, std::string& error);

// The picture at `size` pixels a side: each new pixel the area-weighted mean of the old pixels it
// covers, so whole-number enlargements keep hard edges and reductions blend the thin walls.
IconPicture ScaleIcon(const IconPicture& source, int size);

// One crisp rectangle per run of equal pixels in a row, on a viewBox of the picture's size.
std::string IconSvg(const IconPicture& picture);

// A header defining kWindowIcons, the pictures as tables a window's icon property is built from.
std::string IconHeader(const std::vector<IconPicture>& pictures);

}  // namespace quorvel
