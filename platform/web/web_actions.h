// The codes the page's script records input with. The numbers are shared with web/quorvel.js.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

enum class WebActionKind : int32_t {
  // The saver window.
  Click = 1,
  KeyDown = 2,
  MouseMove = 3,
  Close = 4,
  Resize = 5,  // recorded by the host itself
  // The options panel; control is an OptionsControl.
  Scroll = 10,
  Change = 11,
  SetText = 12,
  Validate = 13,
  SetChecked = 14,
  Select = 15,
  ButtonClick = 16,
  OptionsClose = 17,
  // The about box: its OK button, and its close box.
  AboutOk = 20,
  AboutClose = 21,
};

// The saver window's kinds, which are its input; the rest are the dialogs'.
constexpr bool IsSaverWindowAction(WebActionKind kind) {
  return kind >= WebActionKind::Click && kind <= WebActionKind::Resize;
}

struct WebAction {
  WebActionKind kind = WebActionKind::Click;
  int32_t control = 0;
  int32_t value = 0;
  std::string text;
};

}  // namespace quorvel
