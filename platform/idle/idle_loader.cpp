/*
 * Finds the idle module on disk, loads it and hands control to its entry, whose result becomes the
 * run's status. Each step depends on the one before, and a failure at any of them goes through one
 * helper that prints the reason and yields the failing status.
 */
#include "platform/idle/idle_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "quorvel_version.h"

namespace quorvel {
namespace {

// Linux links this to the running executable, so the search depends on neither the working
// directory nor argv[0].
constexpr const char* kOwnExecutable = "/proc/self/exe";
// The installed module's folder relative to the installed program's, set by the build.
constexpr const char* kInstalledModuleFolder = QUORVEL_MODULE_DIR;

int Fail(const std::string& why) {
  std::fprintf(stderr, "quorvel: cannot watch for idle time: %s\n", why.c_str());
  return EXIT_FAILURE;
}

}  // namespace

int RunIdleWatcher(const IdleRequest& request) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink(kOwnExecutable, error);
  if (error) return Fail("the program's own path is unknown (" + error.message() + ")");
  const std::filesystem::path beside = program.parent_path() / kIdleModuleFile;
  const std::filesystem::path installed =
      (program.parent_path() / kInstalledModuleFolder / kIdleModuleFile).lexically_normal();
  std::filesystem::path path;
  // Order matters: a module beside the program wins over the installed one.
  for (const std::filesystem::path& candidate : {beside, installed}) {
    if (std::filesystem::exists(candidate, error)) {
      path = candidate;
      break;
    }
  }
  if (path.empty()) {
    return Fail("its module is missing: neither " + beside.string() + " nor " + installed.string() +
                " exists");
  }
  // The handle is never closed: the watcher runs until the program ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return Fail(dlerror());
  const auto entry = reinterpret_cast<IdleEntry>(dlsym(module, kIdleEntryName));
  if (entry == nullptr) return Fail(path.string() + " is no idle module of Quorvel");
  IdleRequest own = request;
  // Named so that it outlives the call below: own.program points into its buffer.
  const std::string program_text = program.string();
  own.program = program_text.c_str();
  const int status = entry(QUORVEL_VERSION_TEXT, &own);
  // Caught here so that -1 never becomes the exit status.
  if (status == kIdleWrongVersion) {
    return Fail(path.string() + " belongs to another version than " QUORVEL_VERSION_TEXT);
  }
  return status;
}

}  // namespace quorvel
