/*
 * Writes the properties and attributes by which a window comes to cover its monitor. The
 * decoration and size hints are properties that a window manager reads when the window is mapped,
 * so on first showing their setters go before MapFullScreen. That step checks for a manager and
 * either leaves it a state to apply or bypasses window management.
 */
#include "platform/x11/full_screen_state.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <initializer_list>
#include <vector>

#include "platform/x11/window_queries.h"

namespace quorvel {
namespace {

// Xlib takes format 32 data as an array of C longs, even where a long has 64 bits, so Atom and
// long arrays are passed unconverted.
constexpr int kFormat32 = 32;
// _MOTIF_WM_HINTS: five longs, flags then functions, decorations, input mode, status.
constexpr int kMotifHintsLongs = 5;
constexpr long kMotifHintsDecorations = 1L << 1;

void SetAtomProperty(Display* display, Window window, const char* property,
                     std::initializer_list<const char*> values) {
  std::vector<Atom> atoms;
  for (const char* v : values) atoms.push_back(XInternAtom(display, v, False));
  XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, kFormat32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

}  // namespace

void SetUndecorated(Display* display, Window window) {
  // The flags mark only the decorations field as meaningful, and its 0 asks for none.
  const long motif[kMotifHintsLongs] = {kMotifHintsDecorations, 0, 0, 0, 0};
  const Atom motif_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motif_atom, motif_atom, kFormat32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), kMotifHintsLongs);
}

void SetFullScreenPlace(Display* display, Window window, const PixelRect& rect) {
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = rect.x;
  hints.y = rect.y;
  hints.width = rect.width;
  hints.height = rect.height;
  XSetWMNormalHints(display, window, &hints);
}

void MapFullScreen(Display* display, Window root, Window window) {
  const bool managed = WindowManagerRunning(display, root);
  if (managed) {
    // A manager takes this property as the initial state, so it is written before the map.
    SetAtomProperty(display, window, "_NET_WM_STATE",
                    {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE",
                     "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  } else {
    // Without a manager nothing would keep the window above others or out of task bars.
    XSetWindowAttributes attributes{};
    // Must precede the map, because the server consults it when the map is requested.
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
  }
  XMapRaised(display, window);
}

}  // namespace quorvel
