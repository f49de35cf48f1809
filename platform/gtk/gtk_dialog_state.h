// What the two dialog views and their toolkit callbacks share: the user's actions as the callbacks
// record them, and the views' state that holds the widgets and the queue of those actions.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"
#include "platform/gtk/gtk_dialog_views.h"

namespace quorvel {

enum class Dialog { Options, About };
enum class Action { Scroll, Change, SetText, Validate, SetChecked, Select, Click, Close };

// One user action as a callback saw it; handed to the model from the event pump.
struct Recorded {
  Dialog dialog;
  Action action;
  uint8_t control = 0;
  int16_t value = 0;
  bool flag = false;
  std::string text;
};

struct GtkDialogViews::State {
  // What a callback needs to record an action: the queue and the control it belongs to.
  struct Binding {
    State* state;
    Dialog dialog;
    uint8_t control;
  };

  struct OptionsView {
    frmOptions* model = nullptr;
    GtkWidget* window = nullptr;
    std::array<GtkWidget*, kOptionsControlCount> widgets{};
    std::array<GtkAdjustment*, kOptionsControlCount> adjustments{};
    std::array<bool, kOptionsControlCount> dragging{};
    std::array<int16_t, kOptionsControlCount> last_value{};
  };

  struct AboutView {
    std::unique_ptr<frmAbout> model;
    GtkWidget* window = nullptr;
  };

  bool toolkit_tried = false;
  bool toolkit_ready = false;
  bool toolkit_failed = false;
  bool syncing = false;  // widget changes made by the view itself are no user actions
  int dots_per_inch = 0;
  OptionsView options;
  AboutView about;
  std::deque<Recorded> queue;
  std::vector<std::unique_ptr<Binding>> bindings;

  Binding* Bind(Dialog dialog, uint8_t control) {
    bindings.push_back(std::make_unique<Binding>(Binding{this, dialog, control}));
    return bindings.back().get();
  }
  void Record(Recorded r) {
    if (!syncing) queue.push_back(std::move(r));
  }

  void BuildOptions();
  void SyncOptions();
  void BuildAbout();
  void CloseAbout();
  void ShowSaveFailure();
  void DestroyAll();
  void Handle(const Recorded& r);
  void Follow(Dialog dialog, DialogOutcome outcome);
};

}  // namespace quorvel
