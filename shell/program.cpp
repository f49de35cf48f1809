#include "shell/program.h"

#include "shell/command_line.h"
#include "shell/cursor_loops.h"
#include "shell/program_end.h"

namespace quorvel {
namespace {

constexpr uint32_t kVersionInfoSize = sizeof(OsVersionInfo);
constexpr std::size_t kPasswordSelectorLength = 3;  // "/a" and one separator
constexpr const char* kPasswordProvider = "SCRSAVE";
constexpr const char* kSaverTitle = "QuorvelSaver";
constexpr const char* kPreviewTitle = "Preview";
constexpr const char* kConfigureTitle = "Configure";
constexpr uint32_t kPreviewFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;

}  // namespace

int Program::Run() {
  RunUntilProgramEnd([this] {
    Main();
    while (host_.HasOpenWindows()) {
      host_.WaitForEvents();
      host_.PumpEvents();
    }
  });
  return 0;
}

void Program::Main() {
  settings_.CommandLine = TrimSpaces(host_.CommandLineText());
  settings_.IsNT = IsWindowsNT();
  if (SelectsPasswordChange(settings_.CommandLine)) {
    ChangePassword();
    return;
  }
  settings_.RunMode = SelectRunMode(settings_.CommandLine);
  switch (settings_.RunMode) {
    case ModeConfigure:
      ConfigureSetUp();
      break;
    case ModeSaver:
      SaverSetUp();
      break;
    case ModePreview:
      PreviewSetUp();
      break;
    default:
      break;
  }
}

bool Program::IsWindowsNT() {
  OsVersionInfo info;
  info.dwOSVersionInfoSize = kVersionInfoSize;
  if (host_.GetVersionExA(info) == 0) return false;
  return info.dwPlatformId == kVerPlatformWin32Nt;
}

void Program::CheckPrevInstance() {
  // Two savers started together both pass a check that only looks for the other's window, since
  // neither has named its window yet: the claim checks and takes in one step. The window search
  // still finds a saver that holds no claim (an older build, or one where claims are unavailable).
  if (host_.ClaimFullScreenSaver() == SaverClaim::HeldElsewhere) EndProgram();
  if (!host_.AnotherInstanceRunning()) return;
  if (host_.FindWindowA(kSaverTitle) != 0) EndProgram();
}

void Program::ChangePassword() {
  // "/a" with nothing after it names no parent window: nothing to forward.
  if (settings_.CommandLine.size() < kPasswordSelectorLength) return;
  const std::optional<int32_t> handle = LeadingNumberAsHandle(
      std::string_view(settings_.CommandLine).substr(kPasswordSelectorLength));
  if (!handle.has_value()) return;
  // Where the password-change service is missing there is nothing to change; the result is
  // not read either way.
  host_.PwdChangePasswordA(kPasswordProvider, *handle);
}

frmSSMain& Program::CreateSaverWindow() {
  saver_.emplace(host_, settings_, store_);
  return *saver_;
}

void Program::ConfigureSetUp() {
  options_.emplace(store_, settings_);
  host_.ShowOptionsDialog(*options_);
  CreateSaverWindow();
  host_.SetSaverTitle(kConfigureTitle);
}

void Program::SaverSetUp() {
  CheckPrevInstance();
  HideCursorLoop(host_);
  CreateSaverWindow();
  host_.ShowSaverWindow();
  host_.SetSaverScalePixels();
  host_.SetSaverMaximized();
  host_.SetSaverTitle(kSaverTitle);
}

void Program::PreviewSetUp() {
  // A preview request that names no usable window sets up nothing, and the program ends.
  const std::optional<Hwnd> parent = GetPreviewParent(settings_.CommandLine);
  if (!parent.has_value()) return;
  ClientRect rect;
  host_.GetClientRect(*parent, rect);
  CreateSaverWindow();
  host_.ShowSaverWindow();
  host_.SetSaverTitle(kPreviewTitle);
  const Hwnd saver = host_.SaverWindowHandle();
  const int32_t style = host_.GetWindowLongA(saver, GWL_STYLE);
  host_.SetWindowLongA(saver, GWL_STYLE, style | WS_CHILD);
  host_.SetParent(saver, *parent);
  host_.SetWindowLongA(saver, GWL_HWNDPARENT, *parent);
  host_.SetWindowPos(saver, 0, 0, 0, rect.right, rect.bottom, kPreviewFlags);
  host_.SetSaverScalePixels();
}

}  // namespace quorvel
