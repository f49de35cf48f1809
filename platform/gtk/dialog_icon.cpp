#include "platform/gtk/dialog_icon.h"

#include <gtk/gtk.h>

#include <array>
#include <cstdint>

#include "quorvel_window_icons.h"

namespace quorvel {
namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kBitsPerSample = 8;
// Where red, green, blue and alpha sit in a 0xAARRGGBB word, in the order of an RGBA byte row.
constexpr std::array kRgbaShifts = {16, 8, 0, 24};
constexpr std::uint32_t kByte = 0xFFU;

void FreePixels(guchar* pixels, gpointer) {
  g_free(pixels);
}

}  // namespace

void SetDialogIcon() {
  GList* pixbufs = nullptr;
  for (const WindowIconPicture& picture : kWindowIcons) {
    const auto count =
        static_cast<std::size_t>(picture.size) * static_cast<std::size_t>(picture.size);
    // GdkPixbuf wants red, green, blue, alpha bytes; the table holds 0xAARRGGBB words.
    auto* rgba = static_cast<guchar*>(g_malloc(count * kBytesPerPixel));
    guchar* out = rgba;
    for (std::size_t i = 0; i < count; ++i) {
      for (const int shift : kRgbaShifts) {
        *out++ = static_cast<guchar>((picture.argb[i] >> shift) & kByte);
      }
    }
    pixbufs = g_list_append(
        pixbufs,
        gdk_pixbuf_new_from_data(rgba, GDK_COLORSPACE_RGB, TRUE, kBitsPerSample, picture.size,
                                 picture.size, picture.size * kBytesPerPixel, FreePixels, nullptr));
  }
  gtk_window_set_default_icon_list(pixbufs);
  g_list_free_full(pixbufs, g_object_unref);
}

}  // namespace quorvel
