// The toolkit's signal callbacks of the two dialog views. They only record what the user did; the
// views hand the recorded actions to the models from the event pump, never from inside a signal.
#pragma once

#include <gtk/gtk.h>

#include "platform/gtk/gtk_dialog_state.h"

namespace quorvel {

// Each takes the Binding of its control as its data.
void OnClicked(GtkButton*, gpointer data);
void OnToggled(GtkToggleButton* button, gpointer data);
void OnTextChanged(GtkEditable* editable, gpointer data);
gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data);
gboolean OnBarPress(GtkWidget* widget, GdkEventButton* event, gpointer data);
gboolean OnBarRelease(GtkWidget*, GdkEventButton*, gpointer data);
void OnBarValue(GtkAdjustment* adjustment, gpointer data);
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data);

// Escape in the window clicks `cancel` and Enter `default_button`; either may be null.
void ConnectKeys(GtkWidget* window, GtkDialogViews::State::Binding* cancel,
                 GtkDialogViews::State::Binding* default_button);

}  // namespace quorvel
