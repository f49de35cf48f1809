// quorvel-make-icons TEXT-PICTURE OUTPUT-FOLDER HEADER: the build's icon files from the text
// picture: hicolor/NxN/apps/quorvel.png for each desktop size, hicolor/scalable/apps/quorvel.svg,
// and the header of the pictures that Quorvel's X11 windows carry.
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/icons/icon_picture.h"

namespace {

constexpr int kArgumentCount = 4;
constexpr int kFailure = 1;
constexpr std::array kPngSizes = {16, 22, 24, 32, 48, 64, 128, 256};
// A window manager picks from these; larger ones would only make every window's property big.
constexpr std::array kWindowSizes = {16, 32, 48, 64};
constexpr int kChannels = 4;
constexpr std::uint32_t kChannelMask = 0xFFU;
// Where red, green, blue and alpha sit in a 0xAARRGGBB word, in the order of an RGBA byte row.
constexpr std::array kRgbaShifts = {16, 8, 0, 24};

int Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-make-icons: %s\n", message.c_str());
  return kFailure;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

bool WritePng(const std::filesystem::path& file, const quorvel::IconPicture& picture) {
  std::vector<png_byte> rgba;
  rgba.reserve(picture.argb.size() * kChannels);
  for (const std::uint32_t pixel : picture.argb) {
    for (const int shift : kRgbaShifts) {
      rgba.push_back(static_cast<png_byte>((pixel >> shift) & kChannelMask));
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.size);
  image.height = static_cast<png_uint_32>(picture.size);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, file.c_str(), 0, rgba.data(),
                                          picture.size * kChannels, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != kArgumentCount) return Fail("usage: quorvel-make-icons TEXT-PICTURE FOLDER HEADER");
  const std::filesystem::path text_file = argv[1];
  const std::filesystem::path folder = argv[2];
  const std::filesystem::path header = argv[3];

  std::ifstream in(text_file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return Fail("cannot read " + text_file.string());
  std::string error;
  const auto picture = quorvel::ParseIconText(text.str(), error);
  if (!picture) return Fail(text_file.string() + ": " + error);

  std::error_code made;
  for (const int size : kPngSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path apps = folder / "hicolor" / name / "apps";
    std::filesystem::create_directories(apps, made);
    if (made || !WritePng(apps / "quorvel.png", quorvel::ScaleIcon(*picture, size))) {
      return Fail("cannot write the " + name + " icon in " + apps.string());
    }
  }
  const std::filesystem::path scalable = folder / "hicolor" / "scalable" / "apps";
  std::filesystem::create_directories(scalable, made);
  if (made || !WriteText(scalable / "quorvel.svg", quorvel::IconSvg(*picture))) {
    return Fail("cannot write the scalable icon in " + scalable.string());
  }

  std::vector<quorvel::IconPicture> window_pictures;
  for (const int size : kWindowSizes) window_pictures.push_back(quorvel::ScaleIcon(*picture, size));
  if (!WriteText(header, quorvel::IconHeader(window_pictures))) {
    return Fail("cannot write " + header.string());
  }
  return 0;
}
