// The entry point of quorvel.scr: the settings record, the registry store and the Win32 host live
// here for the whole run, and the program's life is Program::Run. When it returns the cursor is
// shown again and every setting is stored (each write completes before the call that makes it
// returns), so the process ends there and then: destroying the windows first would wait for the
// window system to take them down (under Wine without a window manager, two seconds). The parts
// on the other monitors end first, so that none is seen after the leader.
#include "settings/saver_settings.h"
#include "shell/program.h"

#include "platform/win32/registry_store.h"
#include "platform/win32/win32_host.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  quorvel::SaverSettings settings;
  quorvel::RegistryStore store;
  quorvel::Win32Host host(instance);
  quorvel::Program program(host, store, settings);
  const int status = program.Run();
  host.EndParts();
  ExitProcess(static_cast<UINT>(status));
}
