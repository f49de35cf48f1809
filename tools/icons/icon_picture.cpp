#include "tools/icons/icon_picture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace quorvel {
namespace {

constexpr std::string_view kColourPrefix = "colour ";
constexpr std::size_t kHexDigits = 6;
constexpr std::uint32_t kOpaque = 0xFF000000U;
constexpr int kChannels = 4;
constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = 0xFFU;
constexpr int kValuesPerHeaderLine = 8;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::uint32_t> ParseHex(std::string_view digits) {
  if (digits.size() != kHexDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// How much of the source interval [i*to, (i+1)*to) lies in the target interval [j*from,
// (j+1)*from), both measured in units of 1/(from*to) of the picture's side.
long Overlap(int i, int j, int from, int to) {
  const long start = std::max(static_cast<long>(i) * to, static_cast<long>(j) * from);
  const long end = std::min(static_cast<long>(i + 1) * to, static_cast<long>(j + 1) * from);
  return std::max(0L, end - start);
}

std::string Hex(std::uint32_t value, int digits) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%0*X", digits, value);
  return buffer.data();
}

}  // namespace

std::optional<IconPicture> ParseIconText(std::string_view text, std::string& error) {
  std::map<char, std::uint32_t> colours;
  std::vector<std::string_view> rows;
  int line_number = 0;
  for (const std::string_view line : Lines(text)) {
    ++line_number;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (line.empty() || line.front() == '#') continue;
    if (line.starts_with(kColourPrefix)) {
      const std::string_view rest = line.substr(kColourPrefix.size());
      const auto rgb = rest.size() > 2 && rest[1] == ' ' ? ParseHex(rest.substr(2)) : std::nullopt;
      if (!rgb) {
        error = where + "expected \"colour <character> <RRGGBB>\"";
        return std::nullopt;
      }
      colours[rest[0]] = kOpaque | *rgb;
      continue;
    }
    rows.push_back(line);
  }
  if (rows.empty()) {
    error = "the picture has no rows";
    return std::nullopt;
  }
  IconPicture picture;
  picture.size = static_cast<int>(rows.size());
  for (const std::string_view row : rows) {
    if (row.size() != rows.size()) {
      error = "a row of " + std::to_string(row.size()) + " pixels in a picture of " +
              std::to_string(rows.size()) + " rows";
      return std::nullopt;
    }
    for (const char c : row) {
      const auto colour = colours.find(c);
      if (colour == colours.end()) {
        error = std::string("no colour for the character '") + c + "'";
        return std::nullopt;
      }
      picture.argb.push_back(colour->second);
    }
  }
  return picture;
}

IconPicture ScaleIcon(const IconPicture& source, int size) {
  const int from = source.size;
  IconPicture result;
  result.size = size;
  result.argb.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const long total = static_cast<long>(from) * from;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<long, kChannels> sums{};
      for (int sy = 0; sy < from; ++sy) {
        const long wy = Overlap(sy, y, from, size);
        if (wy == 0) continue;
        for (int sx = 0; sx < from; ++sx) {
          const long weight = wy * Overlap(sx, x, from, size);
          if (weight == 0) continue;
          const std::uint32_t pixel =
              source.argb[static_cast<std::size_t>(sy) * static_cast<std::size_t>(from) +
                          static_cast<std::size_t>(sx)];
          for (int c = 0; c < kChannels; ++c) {
            sums[static_cast<std::size_t>(c)] +=
                weight * static_cast<long>((pixel >> (c * kChannelBits)) & kChannelMask);
          }
        }
      }
      std::uint32_t pixel = 0;
      for (int c = 0; c < kChannels; ++c) {
        const long mean = (sums[static_cast<std::size_t>(c)] + total / 2) / total;
        pixel |= static_cast<std::uint32_t>(mean) << (c * kChannelBits);
      }
      result.argb.push_back(pixel);
    }
  }
  return result;
}

std::string IconSvg(const IconPicture& picture) {
  const std::string side = std::to_string(picture.size);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
      "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < picture.size; ++y) {
    const auto row = picture.argb.begin() + static_cast<long>(y) * picture.size;
    for (int x = 0; x < picture.size;) {
      const std::uint32_t pixel = row[x];
      int end = x + 1;
      while (end < picture.size && row[end] == pixel) ++end;
      svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(end - x) + "\" height=\"1\" fill=\"#" +
             Hex(pixel & ~kOpaque, static_cast<int>(kHexDigits)) + "\"/>\n";
      x = end;
    }
  }
  svg += "</svg>\n";
  return svg;
}

std::string IconHeader(const std::vector<IconPicture>& pictures) {
  std::string text =
      "// Generated by quorvel-make-icons from the icon's text picture; do not edit.\n"
      "#pragma once\n\n#include <cstdint>\n\nnamespace quorvel {\n\n"
      "struct WindowIconPicture {\n  int size;\n  const std::uint32_t* argb;  // top row first, "
      "0xAARRGGBB\n};\n\n";
  std::string table = "inline constexpr WindowIconPicture kWindowIcons[] = {\n";
  for (const IconPicture& picture : pictures) {
    const std::string name = "kWindowIcon" + std::to_string(picture.size);
    text += "inline constexpr std::uint32_t " + name + "[] = {";
    for (std::size_t i = 0; i < picture.argb.size(); ++i) {
      text += i % kValuesPerHeaderLine == 0 ? "\n   " : "";
      text += " 0x" + Hex(picture.argb[i], 2 * kChannels) + "U,";
    }
    text += "\n};\n\n";
    table += "    {" + std::to_string(picture.size) + ", " + name + "},\n";
  }
  return text + table + "};\n\n}  // namespace quorvel\n";
}

}  // namespace quorvel
