// GTK 3 building blocks shared by the two dialog views: the dialog window, the placement of a
// control from its twip rectangle, and the drawings (the about box's picture and its lines).
#pragma once

#include <gtk/gtk.h>

#include <span>

#include "dialogs/dialog_layout.h"
#include "engine/raster.h"

namespace quorvel {

// A fixed-size dialog window of the given client size in twips, with a GtkFixed as its client
// area: no minimise or maximise box, kept out of the task bar. *fixed receives the client area.
GtkWidget* NewDialogWindow(const DialogFrame& frame, int dots_per_inch, GtkWidget** fixed);

// The display's dots per inch: 96 times its text scale factor (the window scale GTK applies by
// itself on top).
int DialogDotsPerInch();

// Puts a widget on the client area at a twip rectangle.
void PlaceTwips(GtkWidget* fixed, GtkWidget* widget, int left, int top, int width, int height,
                int dots_per_inch);

// A widget of the control's kind with its caption; option buttons join *radio_group.
GtkWidget* NewControlWidget(ControlKind kind, std::string_view caption, bool centred,
                            bool black_text, GSList** radio_group);

// True for a control tall enough (in twips) for two lines of text.
bool IsMultiLine(int height_twips);

// Shows the text in the label broken into lines that fit the width, in the label's own font. (A
// wrapping GtkLabel asks a GtkFixed for the height it needs at its narrowest, which would stretch
// the dialog; breaking the lines here keeps every label inside its rectangle.) The label must
// already be on its dialog, so that the dialog's style gives it its font. A one-line label keeps
// its text on one line even where the theme's font is wider than the design's.
void SetWrappedText(GtkWidget* label, const std::string& text, int width_pixels);

// A drawing area that shows a raster at its top-left corner inside a thin sunken border. The
// raster must outlive the widget.
GtkWidget* NewPictureWidget(const RasterSurface& picture);

// A drawing area covering the client area that draws the lines (twips) under the controls. The
// lines must outlive the widget.
GtkWidget* NewLinesWidget(std::span<const LineLayout> lines, int dots_per_inch);

}  // namespace quorvel
