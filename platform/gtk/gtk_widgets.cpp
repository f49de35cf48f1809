#include "platform/gtk/gtk_widgets.h"

#include <string>

namespace quorvel {
namespace {

constexpr int kBaseDotsPerInch = 96;
constexpr int kPictureBorder = 2;  // pixels each side of the picture
// The sunken border's two rings: shadow above and left, highlight below and right.
constexpr Color kBorderShadow = Rgb(128, 128, 128);
constexpr Color kBorderHighlight = Rgb(255, 255, 255);
constexpr Color kBorderDarkShadow = Rgb(64, 64, 64);
constexpr Color kBorderLight = Rgb(212, 208, 200);
constexpr double kChannelMax = 255.0;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr uint32_t kChannelMask = 0xFF;
constexpr double kHalfPixel = 0.5;
constexpr int kTwoLinesTwips = 400;  // two lines of 8-point text and their leading
// Sizes on an unscaled display of the check and option marks and of the scroll bars' thumb and
// arrow buttons; they grow with the text scale as the captions beside them do.
constexpr int kMarkPixels = 12;
constexpr int kThumbLength = 16;
constexpr int kButtonLength = 14;
constexpr int kBarThickness = 10;

// The design's controls are small (a text box is 25 x 19 pixels): the theme's generous padding
// and minimum heights are trimmed so that every control fits its twip rectangle. Scroll bars get
// arrow buttons, as the design has them.
constexpr const char* kDialogCss = R"css(
.quorvel-dialog { font-size: 8pt; }
.quorvel-dialog entry { min-height: 0; padding: 0 3px; }
.quorvel-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }
.quorvel-dialog checkbutton, .quorvel-dialog radiobutton { min-height: 0; padding: 0; }
.quorvel-dialog check, .quorvel-dialog radio { margin: 0 4px 0 0; }
.quorvel-dialog scrollbar {
  -GtkScrollbar-has-backward-stepper: true;
  -GtkScrollbar-has-forward-stepper: true;
}
.quorvel-dialog scrollbar:focus slider { background-color: @theme_selected_bg_color; }
.quorvel-dialog scrollbar button { padding: 0; }
.quorvel-dialog frame > border { border-radius: 0; }
.quorvel-black { color: black; }
.quorvel-paragraph { font-size: 7.5pt; }
)css";

double Channel(uint32_t color, int shift) {
  return static_cast<double>((color >> shift) & kChannelMask) / kChannelMax;
}

void SetSource(cairo_t* cr, Color color) {
  const auto c = static_cast<uint32_t>(color);
  cairo_set_source_rgb(cr, Channel(c, 0), Channel(c, kGreenShift), Channel(c, kBlueShift));
}

gboolean DrawPicture(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const auto& picture = *static_cast<const RasterSurface*>(data);
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  // A sunken border: grey and dark grey above and left, white and light grey below and right.
  const auto edge = [&](int inset, Color upper, Color lower) {
    const double l = inset + kHalfPixel;
    const double t = inset + kHalfPixel;
    const double r = width - inset - kHalfPixel;
    const double b = height - inset - kHalfPixel;
    cairo_set_line_width(cr, 1.0);
    SetSource(cr, upper);
    cairo_move_to(cr, l, b);
    cairo_line_to(cr, l, t);
    cairo_line_to(cr, r, t);
    cairo_stroke(cr);
    SetSource(cr, lower);
    cairo_move_to(cr, r, t);
    cairo_line_to(cr, r, b);
    cairo_line_to(cr, l, b);
    cairo_stroke(cr);
  };
  edge(0, kBorderShadow, kBorderHighlight);
  edge(1, kBorderDarkShadow, kBorderLight);

  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, picture.Width());
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
  cairo_surface_flush(image);
  unsigned char* data_out = cairo_image_surface_get_data(image);
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data_out + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.Width(); ++x) {
      const auto c = static_cast<uint32_t>(picture.Pixel(x, y));
      // Cairo's RGB24 holds 0x00RRGGBB; the raster packs red in the low byte.
      row[x] = ((c & kChannelMask) << kBlueShift) | (c & (kChannelMask << kGreenShift)) |
               ((c >> kBlueShift) & kChannelMask);
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, kPictureBorder, kPictureBorder);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  return FALSE;
}

struct LinesData {
  std::span<const LineLayout> lines;
  int dots_per_inch;
};

gboolean DrawLines(GtkWidget*, cairo_t* cr, gpointer data) {
  const auto& d = *static_cast<const LinesData*>(data);
  for (const LineLayout& line : d.lines) {
    const PixelRect band = HorizontalLinePixels(line, d.dots_per_inch);
    SetSource(cr, line.color);
    cairo_rectangle(cr, band.x, band.y, band.width, band.height);
    cairo_fill(cr);
  }
  return FALSE;
}

void FreeLinesData(gpointer data, GClosure*) {
  delete static_cast<LinesData*>(data);
}

void InstallCss(GtkWidget* window, int dots_per_inch) {
  const auto px = [dots_per_inch](int pixels) {
    return std::to_string((pixels * dots_per_inch + kBaseDotsPerInch / 2) / kBaseDotsPerInch) +
           "px";
  };
  const std::string text =
      std::string(kDialogCss) +
      ".quorvel-dialog check, .quorvel-dialog radio { min-width: " + px(kMarkPixels) +
      "; min-height: " + px(kMarkPixels) + "; }\n" +
      ".quorvel-dialog scrollbar slider { min-width: " + px(kThumbLength) +
      "; min-height: " + px(kBarThickness) + "; }\n" +
      ".quorvel-dialog scrollbar button { min-width: " + px(kButtonLength) +
      "; min-height: " + px(kBarThickness) + "; }\n";
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, text.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

}  // namespace

bool IsMultiLine(int height_twips) {
  return height_twips >= kTwoLinesTwips;
}

void SetWrappedText(GtkWidget* label, const std::string& text, int width_pixels) {
  // Paragraphs are set a little smaller than captions, as the design's lines are tighter than
  // the usual desktop fonts'.
  gtk_style_context_add_class(gtk_widget_get_style_context(label), "quorvel-paragraph");
  PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
  pango_layout_set_width(layout, width_pixels * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  std::string wrapped;
  const int count = pango_layout_get_line_count(layout);
  for (int i = 0; i < count; ++i) {
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
    std::string part = text.substr(static_cast<std::size_t>(line->start_index),
                                   static_cast<std::size_t>(line->length));
    while (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.pop_back();
    if (i > 0) wrapped += '\n';
    wrapped += part;
  }
  g_object_unref(layout);
  gtk_label_set_text(GTK_LABEL(label), wrapped.c_str());
}

int DialogDotsPerInch() {
  const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
  // -1 means the display sets none: the 96 of an unscaled screen.
  if (resolution <= 0) return kBaseDotsPerInch;
  return static_cast<int>(resolution + kHalfPixel);
}

GtkWidget* NewDialogWindow(const DialogFrame& frame, int dots_per_inch, GtkWidget** fixed) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  InstallCss(window, dots_per_inch);
  gtk_style_context_add_class(gtk_widget_get_style_context(window), "quorvel-dialog");
  gtk_window_set_title(GTK_WINDOW(window), std::string(frame.caption).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  // A dialog window gets neither a minimise nor a maximise box from the window manager.
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  // Window managers that still offer the two boxes for a dialog honour the Motif hints: a title,
  // a border and a close box, nothing to minimise, maximise or resize with.
  gtk_widget_realize(window);
  GdkWindow* native = gtk_widget_get_window(window);
  gdk_window_set_decorations(
      native, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
  gdk_window_set_functions(native, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  *fixed = gtk_fixed_new();
  gtk_widget_set_size_request(*fixed, TwipsToPixels(frame.client_width, dots_per_inch),
                              TwipsToPixels(frame.client_height, dots_per_inch));
  gtk_container_add(GTK_CONTAINER(window), *fixed);
  return window;
}

void PlaceTwips(GtkWidget* fixed, GtkWidget* widget, int left, int top, int width, int height,
                int dots_per_inch) {
  gtk_widget_set_size_request(widget, TwipsToPixels(width, dots_per_inch),
                              TwipsToPixels(height, dots_per_inch));
  gtk_fixed_put(GTK_FIXED(fixed), widget, TwipsToPixels(left, dots_per_inch),
                TwipsToPixels(top, dots_per_inch));
}

GtkWidget* NewControlWidget(ControlKind kind, std::string_view caption, bool centred,
                            bool black_text, GSList** radio_group) {
  const std::string text(caption);
  GtkWidget* widget = nullptr;
  switch (kind) {
    case ControlKind::CheckBox:
      widget = gtk_check_button_new_with_label(text.c_str());
      break;
    case ControlKind::OptionButton:
      widget = gtk_radio_button_new_with_label(*radio_group, text.c_str());
      *radio_group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(widget));
      break;
    case ControlKind::Frame:
      widget = gtk_frame_new(text.c_str());
      break;
    case ControlKind::Label: {
      widget = gtk_label_new(text.c_str());
      GtkLabel* label = GTK_LABEL(widget);
      gtk_label_set_xalign(label, centred ? 0.5F : 0.0F);
      gtk_label_set_yalign(label, 0.0F);
      gtk_label_set_justify(label, centred ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
      break;
    }
    case ControlKind::ScrollBar:
      widget = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, nullptr);
      break;
    case ControlKind::TextBox:
      widget = gtk_entry_new();
      gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
      gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
      break;
    case ControlKind::Button:
      widget = gtk_button_new_with_label(text.c_str());
      break;
    case ControlKind::Picture:
      widget = gtk_drawing_area_new();
      break;
  }
  if (black_text)
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), "quorvel-black");
  return widget;
}

GtkWidget* NewPictureWidget(const RasterSurface& picture) {
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, picture.Width() + 2 * kPictureBorder,
                              picture.Height() + 2 * kPictureBorder);
  g_signal_connect(area, "draw", G_CALLBACK(DrawPicture), const_cast<RasterSurface*>(&picture));
  return area;
}

GtkWidget* NewLinesWidget(std::span<const LineLayout> lines, int dots_per_inch) {
  GtkWidget* area = gtk_drawing_area_new();
  g_signal_connect_data(area, "draw", G_CALLBACK(DrawLines), new LinesData{lines, dots_per_inch},
                        FreeLinesData, GConnectFlags{});
  return area;
}

}  // namespace quorvel
