/*
 * Keeps a dialog window and its model in step, in both directions. Deliver takes the recorded
 * actions one at a time, Forward turns each into at most one model call, and Refresh then writes
 * back only the controls whose state differs from the copy kept in shown_. An OptionsControl value
 * doubles as the index into the layout, the widgets, shown_ and the records' control field, so the
 * layout's order must match the enumeration's.
 */
#include "platform/win32/options_view.h"

#include <algorithm>
#include <string>

#include "shell/program_end.h"

namespace quorvel {
namespace {

std::vector<WidgetSpec> OptionsWidgets() {
  const auto layout = frmOptions::Layout();
  std::vector<WidgetSpec> widgets;
  widgets.reserve(layout.size());
  for (const ControlLayout<OptionsControl>& c : layout) {
    WidgetSpec w{c.kind,    std::string(c.caption), c.left,      c.top,       c.width, c.height,
                 c.centred, c.is_default,           c.is_cancel, c.black_text};
    // Win32 has no container controls: a frame's children are placed on the client area.
    if (c.container.has_value()) {
      // Layout positions inside a frame count from the frame's corner: a child at left 10 in a
      // frame at left 100 lands at 110. Only the direct container's offset is added, taken from
      // the layout and not from the widget already moved.
      const auto& frame = layout[static_cast<std::size_t>(*c.container)];
      w.left = static_cast<int16_t>(w.left + frame.left);
      w.top = static_cast<int16_t>(w.top + frame.top);
    }
    widgets.push_back(std::move(w));
  }
  return widgets;
}

int Index(OptionsControl control) {
  return static_cast<int>(control);
}

}  // namespace

OptionsView::OptionsView(HINSTANCE instance, HWND owner, frmOptions& model)
    : model_(model),
      window_(instance, owner, frmOptions::kFrame, OptionsWidgets(), {}),
      shown_(kOptionsControlCount) {
  // The states in shown_ are still default ones that say nothing about the new window, so the
  // first pass writes every control without comparing.
  Refresh(true);
}

void OptionsView::Refresh(bool all) {
  // An unchanged revision means there is nothing to compare. This relies on the model giving a new
  // revision whenever a control's state changes.
  if (!all && model_.Revision() == shown_revision_) return;
  window_.BeginRefresh();
  for (const ControlLayout<OptionsControl>& c : frmOptions::Layout()) {
    const int i = Index(c.id);
    const ControlState& now = model_.State(c.id);
    ControlState& shown = shown_[static_cast<std::size_t>(i)];
    switch (c.kind) {
      case ControlKind::CheckBox:
        if (all || now.checked != shown.checked) window_.SetChecked(i, now.checked);
        break;
      case ControlKind::OptionButton:
        if (all || now.selected != shown.selected) window_.SetChecked(i, now.selected);
        break;
      case ControlKind::ScrollBar:
        if (all || now.value != shown.value || now.min != shown.min || now.max != shown.max) {
          window_.SetScroll(i, now.min, now.max, now.value);
        }
        break;
      case ControlKind::TextBox:
        // The box may hold the typed text already; rewriting it would move the caret.
        if ((all || now.text != shown.text) && window_.Text(i) != now.text) {
          window_.SetText(i, now.text);
        }
        break;
      default:
        if (all || now.text != shown.text) window_.SetText(i, now.text);
        break;
    }
    if (all || now.enabled != shown.enabled) window_.SetEnabled(i, now.enabled);
    shown = now;
  }
  window_.EndRefresh();
  shown_revision_ = model_.Revision();
}

void OptionsView::ForwardScroll(OptionsControl bar, const DialogRecord& record) {
  const ControlState& s = model_.State(bar);
  // The sums below are made in int and narrowed only after clamping, so a step past either end
  // stops there instead of wrapping: value 5 less a step of 10 with min 0 gives -5, then 0.
  // std::clamp requires that min is not above max.
  const auto clamp = [&s](int v) { return static_cast<int16_t>(std::clamp<int>(v, s.min, s.max)); };
  switch (record.code) {
    case SB_THUMBTRACK:
      // Dragging the thumb reports Scroll; the position where it is let go, like every other step
      // below, reports Change.
      model_.Scroll(bar, clamp(record.position));
      break;
    case SB_THUMBPOSITION:
      model_.Change(bar, clamp(record.position));
      break;
    case SB_LINELEFT:
      model_.Change(bar, clamp(s.value - s.small_change));
      break;
    case SB_LINERIGHT:
      model_.Change(bar, clamp(s.value + s.small_change));
      break;
    case SB_PAGELEFT:
      model_.Change(bar, clamp(s.value - s.large_change));
      break;
    case SB_PAGERIGHT:
      model_.Change(bar, clamp(s.value + s.large_change));
      break;
    case SB_LEFT:
      model_.Change(bar, s.min);
      break;
    case SB_RIGHT:
      model_.Change(bar, s.max);
      break;
    default:
      break;  // SB_ENDSCROLL: the change has been handled already
  }
}

DialogOutcome OptionsView::Forward(const DialogRecord& record) {
  // Handled before record.control is used as an index below, as a close belongs to the dialog and
  // not to one control.
  if (record.kind == DialogRecord::Kind::Close) return model_.QueryUnload();
  const auto control = static_cast<OptionsControl>(record.control);
  const ControlKind kind = frmOptions::Layout()[static_cast<std::size_t>(record.control)].kind;
  if (record.kind == DialogRecord::Kind::Scroll) {
    if (kind == ControlKind::ScrollBar) ForwardScroll(control, record);
    return DialogOutcome::Stay;
  }
  switch (kind) {
    case ControlKind::CheckBox:
      if (record.code == BN_CLICKED) model_.SetChecked(control, window_.Checked(record.control));
      break;
    case ControlKind::OptionButton:
      // Only a button that is now checked is passed on.
      if (record.code == BN_CLICKED && window_.Checked(record.control)) model_.Select(control);
      break;
    case ControlKind::Button:
      if (record.code == BN_CLICKED) return model_.Click(control);
      break;
    case ControlKind::TextBox:
      // The text is read from the window when the record is delivered, not when it was typed, so
      // of several queued changes the first may already carry the latest text.
      if (record.code == EN_CHANGE) model_.SetText(control, window_.Text(record.control));
      if (record.code == EN_KILLFOCUS) model_.Validate(control);
      break;
    default:
      break;
  }
  return DialogOutcome::Stay;
}

DialogOutcome OptionsView::Deliver() {
  while (open_ && window_.HasRecords()) {
    const DialogOutcome outcome = Forward(window_.TakeRecord());
    // Runs before the outcome is acted on, so the window already shows the model's new state while
    // an about box or a message box is up.
    Refresh(false);
    switch (outcome) {
      case DialogOutcome::ShowAbout:
        return outcome;
      case DialogOutcome::ShowSaveFailure:
        // Modal: the dialog takes no input until the box is closed, then goes on as it was.
        MessageBoxA(window_.Handle(), model_.SaveFailure().c_str(),
                    std::string(frmOptions::kSaveFailureTitle).c_str(), MB_OK | MB_ICONERROR);
        break;
      case DialogOutcome::CloseDialog:
      case DialogOutcome::EndProgram:
        // Unload the dialog, then end the whole program from this frame of ours.
        open_ = false;
        ShowWindow(window_.Handle(), SW_HIDE);
        EndProgram();
      case DialogOutcome::Stay:
        break;
    }
  }
  return DialogOutcome::Stay;
}

}  // namespace quorvel
