// What the saver's core needs of the platform, grouped by role. Each operation does what its
// callers rely on and no more; the Win32 and X11 backends implement it for real, tests/fake/ with
// scripted input. Nothing here is called from inside a platform callback: the backend records
// what happened and hands it to the core from PumpEvents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/pacing.h"
#include "engine/raster.h"
#include "shell/saver_claim.h"

namespace quorvel {

class frmOptions;

// A 32-bit native window handle (an HWND's significant bits, or an X window id).
using Hwnd = int32_t;

// GetVersionExA's OSVERSIONINFOA, 148 bytes; only dwPlatformId is read.
struct OsVersionInfo {
  uint32_t dwOSVersionInfoSize = 0;
  uint32_t dwMajorVersion = 0;
  uint32_t dwMinorVersion = 0;
  uint32_t dwBuildNumber = 0;
  uint32_t dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
static_assert(sizeof(OsVersionInfo) == 148);

struct ClientRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct ClientSize {
  int width = 0;
  int height = 0;
  bool operator==(const ClientSize&) const = default;
};

constexpr uint32_t kVerPlatformWin32Nt = 2;
constexpr int32_t GWL_STYLE = -16;
constexpr int32_t GWL_HWNDPARENT = -8;
constexpr int32_t WS_CHILD = 0x40000000;
constexpr Hwnd HWND_TOPMOST = -1;
constexpr uint32_t SWP_NOSIZE = 0x01;
constexpr uint32_t SWP_NOMOVE = 0x02;
constexpr uint32_t SWP_NOZORDER = 0x04;
constexpr uint32_t SWP_NOACTIVATE = 0x10;
constexpr uint32_t SWP_SHOWWINDOW = 0x40;

// The saver window's events; the backend calls them from PumpEvents only.
class SaverWindowEvents {
 public:
  virtual ~SaverWindowEvents() = default;
  virtual void Activate() = 0;
  virtual void Click() = 0;
  virtual void KeyDown() = 0;
  virtual void MouseMove() = 0;
  virtual void QueryUnload() = 0;
  // The window's client size has changed; SaverClientSize already reports the new one.
  virtual void Resized() = 0;
};

// What a backend records of the saver window's native events, to hand to the core later.
enum class SaverInput { Activate, Click, KeyDown, MouseMove, Close, Resize };

// Calls the handler an input stands for: Close is QueryUnload, Resize is Resized.
void Deliver(SaverWindowEvents& events, SaverInput input);

class Host : public EventPump, public Clock {
 public:
  // The command-line arguments after the program's own name, possibly empty.
  virtual std::string CommandLineText() = 0;

  // The operating-system family: non-zero on success, dwPlatformId filled in.
  virtual int32_t GetVersionExA(OsVersionInfo& info) = 0;

  // Takes the one full-screen saver claim of this user's session, held until the process ends, or
  // says who holds it. Runs that are not a full-screen saver the user could start twice (an
  // xscreensaver hack, the windowed mode) take nothing and answer Claimed.
  virtual SaverClaim ClaimFullScreenSaver() = 0;
  // True when another instance of this program was already running when this one started.
  virtual bool AnotherInstanceRunning() = 0;
  // A top-level window with exactly this title, or 0.
  virtual Hwnd FindWindowA(const char* title) = 0;

  // Increments or decrements the cursor display counter and returns its new value; the cursor is
  // visible while the counter is 0 or more.
  virtual int32_t ShowCursor(bool show) = 0;

  // The saver window. Creating it does not show it; showing it queues its first activation,
  // which the backend delivers once, from PumpEvents, after Main has returned.
  virtual void CreateSaverWindow(SaverWindowEvents& events) = 0;
  virtual void ShowSaverWindow() = 0;
  virtual void SetSaverTitle(const std::string& title) = 0;
  virtual void SetSaverScalePixels() = 0;
  virtual void SetSaverMaximized() = 0;
  virtual Hwnd SaverWindowHandle() = 0;
  virtual ClientSize SaverClientSize() = 0;
  // pctMaze now covers the window: the backend shows the rectangles it changes at the display's
  // pace (a FramePacer as its presenter; what is pending is shown before any wait) and repaints
  // exposed parts of the window from it. It may hand the surface a buffer of its own to draw in
  // (AttachBuffer) and must take it back (DetachBuffer) before freeing it. Called again with the
  // same surface after a resize, when the backend re-makes whatever image it shows.
  virtual void AttachSurface(RasterSurface& surface) = 0;
  // The window keeps a persistent image and repaints itself from it.
  virtual void SetAutoRedraw(bool on) = 0;
  // The window is about to close; the core runs QueryUnload right after.
  virtual void CloseSaverWindow() = 0;

  // The window calls of the preview embedding, with Win32's meaning; results may be ignored.
  virtual int32_t GetClientRect(Hwnd window, ClientRect& rect) = 0;
  virtual int32_t GetWindowLongA(Hwnd window, int32_t index) = 0;
  virtual int32_t SetWindowLongA(Hwnd window, int32_t index, int32_t value) = 0;
  virtual Hwnd SetParent(Hwnd child, Hwnd parent) = 0;
  virtual int32_t SetWindowPos(Hwnd window, Hwnd insert_after, int32_t x, int32_t y, int32_t cx,
                               int32_t cy, uint32_t flags) = 0;

  // Shows the options dialog modeless, with no owner; its events reach the model from PumpEvents.
  virtual void ShowOptionsDialog(frmOptions& dialog) = 0;

  // password.cpl's VerifyScreenSavePwd: the raw result, or nothing when the service is missing.
  virtual std::optional<int32_t> VerifyScreenSavePwd(Hwnd window) = 0;
  // mpr.dll's PwdChangePasswordA: false when the service is missing.
  virtual bool PwdChangePasswordA(const std::string& provider, Hwnd parent) = 0;

  // The uniform source the saver seeds from the clock.
  virtual RandomSource& Random() = 0;
  // The seed a further monitor's part of the full-screen saver was handed by its leader, in the
  // clock's place: parts that start within one tick of the clock still draw mazes of their own.
  // Nothing for every other run.
  virtual std::optional<uint32_t> HandedSeed() = 0;

  // The entry point's event loop: true while a window of the program is open.
  virtual bool HasOpenWindows() = 0;
  // Shows everything drawn so far, then blocks until the platform has something to deliver (or a
  // moment has passed).
  virtual void WaitForEvents() = 0;
};

}  // namespace quorvel
