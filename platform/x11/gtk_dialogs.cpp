/*
 * Tries to initialise GTK when the options dialog is requested and records the outcome;
 * gtk_init_check reports failure instead of ending the process.
 */
#include "platform/x11/gtk_dialogs.h"

#include <gtk/gtk.h>

namespace quorvel {

struct GtkDialogs::State {
  bool initialised = false;
};

GtkDialogs::GtkDialogs() : state_(std::make_unique<State>()) {}
GtkDialogs::~GtkDialogs() = default;

void GtkDialogs::ShowOptions(frmOptions&) {
  state_->initialised = gtk_init_check(nullptr, nullptr) != FALSE;
}

bool GtkDialogs::Active() const {
  return false;
}

void GtkDialogs::Iterate() {}

void GtkDialogs::Deliver() {}

}  // namespace quorvel
