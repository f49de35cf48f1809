/*
 * Turns actions queued by the page into calls on the options and about models, and sends the
 * models' state back to the page as JSON, pixels and messages. Deliver empties the queue in order;
 * Dispatch picks the dialog, and DispatchOptions checks an action against the control's kind
 * before it reaches the panel. Follow carries out the outcome a model returns. Nothing reaches the
 * panel until ShowOptions has set options_.
 */
#include "platform/web/web_dialog_views.h"

#include <algorithm>
#include <vector>

#include "platform/web/dialog_json.h"
#include "platform/web/rgba.h"
#include "platform/web/web_imports.h"
#include "shell/program_end.h"

namespace quorvel {
namespace {

// The page's script must use the same numbers, as quorvel_dialog_hide is told only by them which
// dialog goes.
constexpr int32_t kOptionsDialog = 0;
constexpr int32_t kAboutDialog = 1;

}  // namespace

// Only the pointer is kept, so the dialog must outlive its use here, until Follow clears options_.
void WebDialogViews::ShowOptions(frmOptions& dialog) {
  options_ = &dialog;
  RefreshOptions();
}

void WebDialogViews::Deliver() {
  while (!unread_.empty()) {
    // Taken off the queue before it is handled, so an action that ends the program does not stay
    // at the front.
    const WebAction action = std::move(unread_.front());
    unread_.pop_front();
    Dispatch(action);
  }
}

void WebDialogViews::Dispatch(const WebAction& action) {
  switch (action.kind) {
    case WebActionKind::AboutOk:
      // A click that arrives after the box has closed finds about_ null and is dropped.
      if (about_) Follow(about_->Click(AboutControl::cmdOK));
      return;
    case WebActionKind::AboutClose:
      if (about_) Follow(about_->QueryUnload());
      return;
    default:
      // While the about box is open the options panel takes no input.
      if (options_ != nullptr && !about_) DispatchOptions(action);
      return;
  }
}

void WebDialogViews::DispatchOptions(const WebAction& action) {
  constexpr int32_t kLastControl = static_cast<int32_t>(kOptionsControlCount) - 1;
  // An index outside the panel drops the action whatever its kind, OptionsClose included.
  if (action.control < 0 || action.control > kLastControl) return;
  const auto control = static_cast<OptionsControl>(action.control);
  // Indexed by the control's number, so the layout's entries must stand in the order of
  // OptionsControl.
  const ControlLayout<OptionsControl>& layout = frmOptions::Layout()[action.control];
  // Clamped before narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536.
  const auto value = static_cast<int16_t>(std::clamp<int32_t>(action.value, INT16_MIN, INT16_MAX));
  const auto is = [&](ControlKind kind) { return layout.kind == kind; };
  switch (action.kind) {
    case WebActionKind::Scroll:
      if (is(ControlKind::ScrollBar)) options_->Scroll(control, value);
      break;
    case WebActionKind::Change:
      if (is(ControlKind::ScrollBar)) options_->Change(control, value);
      break;
    case WebActionKind::SetText:
      if (is(ControlKind::TextBox)) options_->SetText(control, action.text);
      break;
    case WebActionKind::Validate:
      if (is(ControlKind::TextBox)) options_->Validate(control);
      break;
    case WebActionKind::SetChecked:
      if (is(ControlKind::CheckBox)) options_->SetChecked(control, action.value != 0);
      break;
    case WebActionKind::Select:
      if (is(ControlKind::OptionButton)) options_->Select(control);
      break;
    case WebActionKind::ButtonClick:
      if (is(ControlKind::Button)) Follow(options_->Click(control));
      break;
    case WebActionKind::OptionsClose:
      Follow(options_->QueryUnload());
      break;
    default:
      break;
  }
  // Also runs when the kind did not match, so the page again shows what the model holds.
  if (options_ != nullptr) RefreshOptions();
}

void WebDialogViews::Follow(DialogOutcome outcome) {
  switch (outcome) {
    case DialogOutcome::Stay:
      return;
    case DialogOutcome::ShowAbout: {
      // A fresh box each time, so its Load runs again.
      // A page has no screen-saver password to offer, so the box does not promise one.
      about_ = std::make_unique<frmAbout>(SaverPasswords::None);
      const std::string json = AboutJson(*about_);
      const RasterSurface& picture = about_->Picture();
      std::vector<uint8_t> rgba(static_cast<std::size_t>(picture.Width()) *
                                static_cast<std::size_t>(picture.Height()) * kRgbaBytes);
      ToRgba(picture, PixelRect{0, 0, picture.Width(), picture.Height()}, rgba.data());
      // The text and pixels are locals, so the page must copy them during this call.
      quorvel_about_show(json.data(), static_cast<int32_t>(json.size()), rgba.data(),
                         picture.Width(), picture.Height());
      return;
    }
    case DialogOutcome::CloseDialog:
      about_.reset();
      quorvel_dialog_hide(kAboutDialog);
      return;
    case DialogOutcome::ShowSaveFailure:
      // The refresh that follows every action of the panel shows SaveFailure() in it.
      return;
    case DialogOutcome::EndProgram:
      // Cleared before EndProgram, so Active() no longer reports a panel.
      options_ = nullptr;
      quorvel_dialog_hide(kOptionsDialog);
      EndProgram();
  }
}

void WebDialogViews::RefreshOptions() {
  const std::string json = OptionsJson(*options_);
  quorvel_options_show(json.data(), static_cast<int32_t>(json.size()));
  // OK or Apply that could not store the settings: the panel says why until a save succeeds.
  const std::string_view title = frmOptions::kSaveFailureTitle;
  const std::string& failure = options_->SaveFailure();
  quorvel_options_message(title.data(), static_cast<int32_t>(title.size()), failure.data(),
                          static_cast<int32_t>(failure.size()));
}

}  // namespace quorvel
