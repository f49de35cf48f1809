#include "platform/gtk/gtk_dialogs.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/gtk/dialog_module.h"
#include "quorvel_version.h"

namespace quorvel {
namespace {

// The program's own file: the module is looked for beside it, then where the install puts it.
constexpr const char* kOwnExecutable = "/proc/self/exe";
// The installed module's folder relative to the installed program's, set by the build.
constexpr const char* kInstalledModuleFolder = QUORVEL_DIALOG_MODULE_DIR;

// The dialog is all a run that shows it is for: without the views it ends at once, with one line
// that says why and a failing status.
[[noreturn]] void FailWithoutDialog(const std::string& why) {
  std::fprintf(stderr, "quorvel: cannot show the options dialog: %s\n", why.c_str());
  std::exit(EXIT_FAILURE);
}

std::filesystem::path FindModule() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink(kOwnExecutable, error);
  if (error) FailWithoutDialog("the program's own path is unknown (" + error.message() + ")");
  const std::filesystem::path beside = program.parent_path() / kDialogModuleFile;
  const std::filesystem::path installed =
      (program.parent_path() / kInstalledModuleFolder / kDialogModuleFile).lexically_normal();
  for (const std::filesystem::path& candidate : {beside, installed}) {
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  FailWithoutDialog("its module is missing: neither " + beside.string() + " nor " +
                    installed.string() + " exists");
}

std::unique_ptr<DialogViews> LoadViews() {
  const std::filesystem::path path = FindModule();
  // The handle is never closed: the module stays for the rest of the run.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) FailWithoutDialog(dlerror());
  const auto factory = reinterpret_cast<DialogFactory>(dlsym(module, kDialogFactoryName));
  if (factory == nullptr) FailWithoutDialog(path.string() + " is no dialog module of Quorvel");
  DialogViews* views = factory(QUORVEL_VERSION_TEXT);
  if (views == nullptr) {
    FailWithoutDialog(path.string() + " belongs to another version than " QUORVEL_VERSION_TEXT);
  }
  return std::unique_ptr<DialogViews>(views);
}

}  // namespace

GtkDialogs::GtkDialogs() = default;

GtkDialogs::~GtkDialogs() = default;

void GtkDialogs::ShowOptions(frmOptions& dialog) {
  if (views_ == nullptr) views_ = LoadViews();
  views_->ShowOptions(dialog);
}

bool GtkDialogs::Active() const {
  return views_ != nullptr && views_->Active();
}

void GtkDialogs::Iterate() {
  if (views_ != nullptr) views_->Iterate();
}

void GtkDialogs::Deliver() {
  if (views_ != nullptr) views_->Deliver();
}

}  // namespace quorvel
