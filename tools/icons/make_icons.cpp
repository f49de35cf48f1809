// quorvel-make-icons FOLDER HEADER ICO: the build's icon files, each size drawn at that size:
// under FOLDER, hicolor/NxN/apps/quorvel.png for each desktop size and
// hicolor/scalable/apps/quorvel.svg, the web page's web/icon.svg and web/icon-N.png, and the
// installer's installer/welcome.bmp; the header of the pictures that Quorvel's X11 windows carry;
// and the Windows icon file.
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/icons/bmp_file.h"
#include "tools/icons/ico_file.h"
#include "tools/icons/icon_picture.h"

namespace {

constexpr int kArgumentCount = 4;
constexpr int kFailure = 1;
// The icon theme's sizes (the folders the hicolor theme defines).
constexpr std::array kThemeSizes = {16, 22, 24, 32, 48, 64, 128, 256};
// What a web app manifest's icons need for an install and a splash screen.
constexpr std::array kWebSizes = {192, 512};
// A window manager picks from these; larger ones would only make every window's property big.
constexpr std::array kWindowSizes = {16, 32, 48, 64};
// The sizes Windows shows (lists, the taskbar, Explorer's views), with the 125 %, 150 %, 200 % and
// 250 % scales of 16 and 32 so that no display scale stretches a smaller one; the largest goes in
// as a PNG, as Windows keeps it, the others as bitmaps that every version reads.
constexpr std::array kIcoSizes = {16, 20, 24, 32, 40, 48, 64, 256};
constexpr int kIcoPngSize = 256;
constexpr int kChannels = 4;
constexpr std::uint32_t kChannelMask = 0xFFU;
// Where red, green, blue and alpha sit in a 0xAARRGGBB word, in the order of an RGBA byte row.
constexpr std::array kRgbaShifts = {16, 8, 0, 24};

int Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-make-icons: %s\n", message.c_str());
  return kFailure;
}

bool WriteBytes(const std::filesystem::path& file, const char* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary);
  out.write(data, static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  return WriteBytes(file, text.data(), text.size());
}

// The picture as a PNG file's bytes; empty on failure.
std::vector<std::uint8_t> Png(const quorvel::IconPicture& picture) {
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
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> bytes;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), picture.size * kChannels,
                                nullptr) != 0) {
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(),
                                  picture.size * kChannels, nullptr) == 0) {
      bytes.clear();
    }
  }
  png_image_free(&image);
  return bytes;
}

quorvel::IconPicture Draw(int size) {
  return quorvel::DrawIcon(*quorvel::IconGeometryFor(size));
}

bool WritePng(const std::filesystem::path& file, const quorvel::IconPicture& picture) {
  const std::vector<std::uint8_t> png = Png(picture);
  return !png.empty() && WriteBytes(file, reinterpret_cast<const char*>(png.data()), png.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != kArgumentCount) return Fail("usage: quorvel-make-icons FOLDER HEADER ICO");
  const std::filesystem::path folder = argv[1];
  const std::filesystem::path header = argv[2];
  const std::filesystem::path ico = argv[3];

  std::error_code made;
  for (const int size : kThemeSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path apps = folder / "hicolor" / name / "apps";
    std::filesystem::create_directories(apps, made);
    if (made || !WritePng(apps / "quorvel.png", Draw(size))) {
      return Fail("cannot write the " + name + " icon in " + apps.string());
    }
  }
  const std::filesystem::path scalable = folder / "hicolor" / "scalable" / "apps";
  std::filesystem::create_directories(scalable, made);
  if (made || !WriteText(scalable / "quorvel.svg", quorvel::IconSvg())) {
    return Fail("cannot write the scalable icon in " + scalable.string());
  }

  const std::filesystem::path web = folder / "web";
  std::filesystem::create_directories(web, made);
  if (made || !WriteText(web / "icon.svg", quorvel::IconSvg())) {
    return Fail("cannot write the web icon in " + web.string());
  }
  for (const int size : kWebSizes) {
    if (!WritePng(web / ("icon-" + std::to_string(size) + ".png"), Draw(size))) {
      return Fail("cannot write the " + std::to_string(size) + " web icon in " + web.string());
    }
  }

  const std::filesystem::path installer = folder / "installer";
  std::filesystem::create_directories(installer, made);
  const std::vector<std::uint8_t> banner = quorvel::BmpFile(quorvel::DrawBanner());
  if (made || !WriteBytes(installer / "welcome.bmp", reinterpret_cast<const char*>(banner.data()),
                          banner.size())) {
    return Fail("cannot write the installer's picture in " + installer.string());
  }

  std::vector<quorvel::IconPicture> window_pictures;
  for (const int size : kWindowSizes) window_pictures.push_back(Draw(size));
  if (!WriteText(header, quorvel::IconHeader(window_pictures))) {
    return Fail("cannot write " + header.string());
  }

  std::vector<quorvel::IcoImage> images;
  for (const int size : kIcoSizes) {
    const quorvel::IconPicture picture = Draw(size);
    images.push_back({size, size == kIcoPngSize ? Png(picture) : quorvel::IcoBitmap(picture)});
    if (images.back().data.empty())
      return Fail("cannot encode the " + std::to_string(size) + " icon");
  }
  const std::vector<std::uint8_t> file = quorvel::IcoFile(images);
  if (!WriteBytes(ico, reinterpret_cast<const char*>(file.data()), file.size())) {
    return Fail("cannot write " + ico.string());
  }
  return 0;
}
