// quorvel-make-icons FOLDER HEADER ICO: the build's icon files, each size drawn at that size:
// hicolor/NxN/apps/quorvel.png for each desktop size and hicolor/scalable/apps/quorvel.svg under
// FOLDER, the header of the pictures that Quorvel's X11 windows carry, and the Windows icon file.
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/icons/ico_file.h"
#include "tools/icons/icon_picture.h"

namespace {

constexpr int kArgumentCount = 4;
constexpr int kFailure = 1;
// A window manager picks from these; larger ones would only make every window's property big.
constexpr std::array kWindowSizes = {16, 32, 48, 64};
// The sizes Windows shows (lists, the taskbar, Explorer's views); the largest goes in as a PNG,
// as Windows keeps it, the others as bitmaps that every version reads.
constexpr std::array kIcoSizes = {16, 24, 32, 48, 256};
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != kArgumentCount) return Fail("usage: quorvel-make-icons FOLDER HEADER ICO");
  const std::filesystem::path folder = argv[1];
  const std::filesystem::path header = argv[2];
  const std::filesystem::path ico = argv[3];

  std::error_code made;
  for (const quorvel::IconGeometry& geometry : quorvel::IconSizes()) {
    const std::string name = std::to_string(geometry.size) + "x" + std::to_string(geometry.size);
    const std::filesystem::path apps = folder / "hicolor" / name / "apps";
    std::filesystem::create_directories(apps, made);
    const std::vector<std::uint8_t> png = Png(quorvel::DrawIcon(geometry));
    if (made || png.empty() ||
        !WriteBytes(apps / "quorvel.png", reinterpret_cast<const char*>(png.data()), png.size())) {
      return Fail("cannot write the " + name + " icon in " + apps.string());
    }
  }
  const std::filesystem::path scalable = folder / "hicolor" / "scalable" / "apps";
  std::filesystem::create_directories(scalable, made);
  if (made || !WriteText(scalable / "quorvel.svg", quorvel::IconSvg())) {
    return Fail("cannot write the scalable icon in " + scalable.string());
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
