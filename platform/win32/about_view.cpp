/*
 * Builds the about box from the layout and texts of its model and passes the window's queued
 * records to that model. Deliver handles them in order until an outcome other than Stay hides the
 * window and clears open_, after which further records stay unread.
 */
#include "platform/win32/about_view.h"

#include <vector>

namespace quorvel {
namespace {

std::vector<WidgetSpec> AboutWidgets(const frmAbout& model) {
  std::vector<WidgetSpec> widgets;
  for (const ControlLayout<AboutControl>& c : frmAbout::Layout()) {
    const bool labelled = c.kind == ControlKind::Label;
    widgets.push_back(WidgetSpec{c.kind, labelled ? model.Text(c.id) : std::string(c.caption),
                                 c.left, c.top, c.width, c.height, c.centred, c.is_default,
                                 c.is_cancel, c.black_text});
  }
  return widgets;
}

}  // namespace

// model_ is declared before window_, so it is already built when AboutWidgets reads its texts
// here.
AboutView::AboutView(HINSTANCE instance, HWND owner)
    : window_(instance, owner, frmAbout::kFrame, AboutWidgets(model_),
              std::vector<LineLayout>(frmAbout::Lines().begin(), frmAbout::Lines().end())) {
  window_.SetCaption(model_.Caption());
  window_.SetPicture(model_.Picture());
}

void AboutView::Deliver() {
  while (open_ && window_.HasRecords()) {
    const DialogRecord record = window_.TakeRecord();
    DialogOutcome outcome = DialogOutcome::Stay;
    if (record.kind == DialogRecord::Kind::Close) {
      outcome = model_.QueryUnload();
    } else if (record.kind == DialogRecord::Kind::Command && record.code == BN_CLICKED) {
      // AboutWidgets keeps the order of Layout, so a record's control index finds the same entry
      // here.
      const auto& c = frmAbout::Layout()[static_cast<std::size_t>(record.control)];
      if (c.kind == ControlKind::Button) outcome = model_.Click(c.id);
    }
    if (outcome != DialogOutcome::Stay) {
      open_ = false;
      ShowWindow(window_.Handle(), SW_HIDE);
    }
  }
}

}  // namespace quorvel
