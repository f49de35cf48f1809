#include "platform/x11/full_screen_state.h"

#include <X11/Xatom.h>

#include <initializer_list>
#include <vector>

#include "platform/x11/window_queries.h"

namespace quorvel {
namespace {

constexpr long kSourceApplication = 1;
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

// A window manager spreads a full-screen window over one monitor unless told which ones to span.
void SpanMonitors(Display* display, Window root, Window window, const MonitorEdges& edges) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
  message.xclient.format = kFormat32;
  message.xclient.data.l[0] = edges.top;
  message.xclient.data.l[1] = edges.bottom;
  message.xclient.data.l[2] = edges.left;
  message.xclient.data.l[3] = edges.right;
  message.xclient.data.l[4] = kSourceApplication;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

}  // namespace

void SetUndecorated(Display* display, Window window) {
  const long motif[kMotifHintsLongs] = {kMotifHintsDecorations, 0, 0, 0, 0};
  const Atom motif_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motif_atom, motif_atom, kFormat32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), kMotifHintsLongs);
}

void MapFullScreen(Display* display, Window root, Window window) {
  const bool managed = WindowManagerRunning(display, root);
  if (managed) {
    SetAtomProperty(display, window, "_NET_WM_STATE",
                    {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE",
                     "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  } else {
    // Without a manager nothing would keep the window above others or out of task bars.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
  }
  XMapRaised(display, window);
  if (!managed) return;
  if (const auto edges = FullScreenMonitors(display)) SpanMonitors(display, root, window, *edges);
}

}  // namespace quorvel
