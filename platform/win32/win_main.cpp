// The entry point of quorvel.scr: the settings record, the registry store and the Win32 host live
// here for the whole run, and the program's life is Program::Run.
#include "settings/saver_settings.h"
#include "shell/program.h"

#include "platform/win32/registry_store.h"
#include "platform/win32/win32_host.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  quorvel::SaverSettings settings;
  quorvel::RegistryStore store;
  quorvel::Win32Host host(instance);
  quorvel::Program program(host, store, settings);
  return program.Run();
}
