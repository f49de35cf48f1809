/*
 * Supplies the about box's fixed design (a table of controls and two separator lines) and the
 * texts that depend on the build and the platform. The constructor copies the design captions into
 * texts_ and then runs Load, which overwrites the version line and, without native passwords, the
 * description. After that nothing here changes the state: the two event handlers just answer
 * CloseDialog.
 */
#include "dialogs/frm_about.h"

#include <cassert>

#include "dialogs/about_picture.h"
#include "quorvel_version.h"

namespace quorvel {
namespace {

using A = AboutControl;
using K = ControlKind;

constexpr std::string_view kCaption = "About Quorvel Saver";
constexpr std::string_view kVersionPrefix = "Version ";
constexpr Color kLineGrey = Rgb(128, 128, 128);
constexpr Color kLineWhite = Rgb(255, 255, 255);

constexpr std::string_view kTitle = "Quorvel Saver\nfrom the Quorvel project";
// The two blanks and "Includes" mark the cut for the shorter description below. If they are
// reworded here, find returns npos and substr keeps the whole text, password sentence included.
constexpr std::string_view kDescription =
    "Quorvel ScreenSaver is a screensaver that uses three randomly chosen algorithms to generate "
    "mazes and then solve them on screen.  Includes support for windows native screen saver "
    "passwords.";
// The description up to the sentence on screen-saver passwords, without the blanks before it.
constexpr std::string_view kDescriptionWithoutPasswords =
    kDescription.substr(0, kDescription.find("  Includes"));
constexpr std::string_view kDisclaimer =
    "The mazes are carved with three classic algorithms: the randomized depth-first search, "
    "Prim's algorithm and Kruskal's algorithm, and each one is then solved with a depth-first "
    "search. Many thanks to all who have written about these algorithms and about screen-saver "
    "programming over the years; this saver builds on what they shared.";
constexpr std::string_view kInvitation =
    "Comments, ideas and bug reports are welcome: please send them through the Quorvel "
    "project's issue tracker.";

constexpr std::array<ControlLayout<A>, kAboutControlCount> kLayout{{
    {A::Picture1, "Picture1", K::Picture, "", 120, 480, 2340, 1395, {}},
    {A::lblTitle,
     "lblTitle",
     K::Label,
     kTitle,
     2610,
     240,
     2925,
     465,
     {},
     false,
     false,
     false,
     true},
    {A::lblVersion, "lblVersion", K::Label, "Version", 2610, 780, 2925, 225, {}},
    {A::lblDescription,
     "lblDescription",
     K::Label,
     kDescription,
     2610,
     1125,
     2925,
     1170,
     {},
     false,
     false,
     false,
     true},
    {A::lblDisclaimer,
     "lblDisclaimer",
     K::Label,
     kDisclaimer,
     135,
     2625,
     5460,
     1425,
     {},
     false,
     false,
     false,
     true},
    {A::Label1, "Label1", K::Label, kInvitation, 120, 4200, 5535, 615, {}},
    {A::cmdOK, "cmdOK", K::Button, "OK", 2280, 5040, 1260, 345, {}, false, true, true},
}};

// The grey line starts at 2445 twips and is one pixel of 15 twips high, so it ends at 2460,
// exactly where the white one starts.
constexpr std::array<LineLayout, 2> kLines{{
    {"Line1", 1, 90, 2445, 5654, 2445, kLineGrey, 1},
    {"Line1", 0, 105, 2460, 5654, 2460, kLineWhite, 2},
}};

}  // namespace

frmAbout::frmAbout(SaverPasswords passwords) : passwords_(passwords), picture_(DrawAboutPicture()) {
  // Load has to follow this loop, which would otherwise put the design captions back over the
  // version and the shortened description.
  for (const auto& c : kLayout) texts_[static_cast<std::size_t>(c.id)] = std::string(c.caption);
  Load();
}

std::span<const ControlLayout<AboutControl>> frmAbout::Layout() {
  return kLayout;
}

std::span<const LineLayout> frmAbout::Lines() {
  return kLines;
}

void frmAbout::Load() {
  caption_ = std::string(kCaption);
  texts_[static_cast<std::size_t>(A::lblVersion)] =
      std::string(kVersionPrefix) + std::to_string(QUORVEL_VERSION_MAJOR) + "." +
      std::to_string(QUORVEL_VERSION_MINOR) + "." + std::to_string(QUORVEL_VERSION_PATCH);
  // The design caption already carries the password sentence, so Native needs no change here.
  if (passwords_ == SaverPasswords::None) {
    texts_[static_cast<std::size_t>(A::lblDescription)] = std::string(kDescriptionWithoutPasswords);
  }
}

// The parameter is read only by the assert, which vanishes under NDEBUG; the attribute keeps that
// build free of an unused-parameter warning.
DialogOutcome frmAbout::Click([[maybe_unused]] AboutControl button) {
  assert(button == A::cmdOK);
  return DialogOutcome::CloseDialog;
}

DialogOutcome frmAbout::QueryUnload() {
  // The close box does what OK does.
  return DialogOutcome::CloseDialog;
}

}  // namespace quorvel
