// frmAbout: the about box as a toolkit-independent model. It holds no settings and changes
// nothing; the options dialog's About button shows a new one modally each time.
//
// A view builds one widget per Layout() row, draws Lines(), shows Text(id) in each label and
// Picture() in Picture1 (the picture box sizes itself to the 152 x 89 picture plus a thin border),
// sets the window's caption to Caption(), and forwards OK (Enter and Escape press it) as
// Click(cmdOK) and the close box as QueryUnload(); both answer CloseDialog.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "dialogs/dialog_layout.h"
#include "dialogs/dialog_outcome.h"
#include "engine/raster.h"

namespace quorvel {

enum class AboutControl : uint8_t {
  Picture1,
  lblTitle,
  lblVersion,
  lblDescription,
  lblDisclaimer,
  Label1,
  cmdOK,
};
constexpr std::size_t kAboutControlCount = 7;

// Whether the description's last sentence, on the system's own screen-saver passwords, holds
// where the box is shown: only Windows has such passwords; elsewhere the screen locker owns them.
enum class SaverPasswords : uint8_t { Native, None };

class frmAbout {
 public:
  // The caption is set at Load; the design leaves it empty.
  static constexpr DialogFrame kFrame{"", 5775, 5475};

  // Creating the box runs its Load handling and draws the picture. With SaverPasswords::None the
  // description ends before its sentence on screen-saver passwords.
  explicit frmAbout(SaverPasswords passwords);

  static std::span<const ControlLayout<AboutControl>> Layout();
  // The etched separator: Line1(1) grey, then Line1(0) white just below and right of it.
  static std::span<const LineLayout> Lines();

  const std::string& Caption() const { return caption_; }
  const std::string& Text(AboutControl control) const {
    return texts_[static_cast<std::size_t>(control)];
  }
  const RasterSurface& Picture() const { return picture_; }

  DialogOutcome Click(AboutControl button);
  DialogOutcome QueryUnload();

 private:
  void Load();

  SaverPasswords passwords_;
  std::string caption_;
  std::array<std::string, kAboutControlCount> texts_;
  RasterSurface picture_;
};

}  // namespace quorvel
