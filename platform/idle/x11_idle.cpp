#include "platform/idle/x11_idle.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstdlib>

namespace quorvel {
namespace {

// xscreensaver's mark on a window while it runs.
constexpr const char* kXscreensaverAtom = "_SCREENSAVER_VERSION";
// No cycling: one On event per idle period.
constexpr int kNoCycle = 0;

class X11Idle final : public IdleSource {
 public:
  X11Idle(Display* display, int event_base, int seconds, IdleEvents events)
      : display_(display), event_base_(event_base), events_(std::move(events)) {
    XGetScreenSaver(display_, &user_.timeout, &user_.interval, &user_.blanking, &user_.exposures);
    // No blanking and no exposures: the server shows nothing of its own, it only counts and
    // reports; the saver's windows are the picture.
    XSetScreenSaver(display_, seconds, kNoCycle, DontPreferBlanking, DontAllowExposures);
    XScreenSaverSelectInput(display_, DefaultRootWindow(display_), ScreenSaverNotifyMask);
    XSetIOErrorExitHandler(display_, &X11Idle::ConnectionLost, this);
    XFlush(display_);
    watch_ = g_unix_fd_add(ConnectionNumber(display_), G_IO_IN, &X11Idle::Readable, this);
  }

  ~X11Idle() override {
    if (watch_ != 0) g_source_remove(watch_);
    if (lost_) return;  // a connection that has gone takes the server's state with it
    XSetScreenSaver(display_, user_.timeout, user_.interval, user_.blanking, user_.exposures);
    XCloseDisplay(display_);
  }

  void SetInhibited(bool inhibited) override {
    if (lost_ || inhibited == inhibited_) return;
    inhibited_ = inhibited;
    // The server counts no idle time while suspended; on resuming, the count starts afresh.
    XScreenSaverSuspend(display_, inhibited ? True : False);
    if (!inhibited) XResetScreenSaver(display_);
    XFlush(display_);
    Drain();
  }

 private:
  struct Settings {
    int timeout = 0;
    int interval = 0;
    int blanking = DefaultBlanking;
    int exposures = DefaultExposures;
  };

  static gboolean Readable(gint, GIOCondition, gpointer self) {
    auto* idle = static_cast<X11Idle*>(self);
    idle->Drain();
    if (!idle->lost_) return G_SOURCE_CONTINUE;
    idle->watch_ = 0;
    idle->events_.lost();
    return G_SOURCE_REMOVE;
  }

  // Handles every event read so far, including those a reply brought along.
  void Drain() {
    while (!lost_ && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != event_base_ + ScreenSaverNotify) continue;
      const auto& notify = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
      if (notify.state == ScreenSaverOn && !inhibited_) events_.idle();
    }
  }

  // Xlib calls this, instead of ending the program, once the connection has gone; the call
  // that met the loss then returns, and every later one does nothing.
  static void ConnectionLost(Display*, void* self) { static_cast<X11Idle*>(self)->lost_ = true; }

  Display* display_;
  int event_base_;
  IdleEvents events_;
  Settings user_;
  guint watch_ = 0;
  bool inhibited_ = false;
  bool lost_ = false;
};

// The server went away: one line that says so in place of Xlib's own.
int ReportLostDisplay(Display*) {
  std::fputs("quorvel: the connection to the X server was lost\n", stderr);
  return 0;
}

bool HasMark(Display* display, Window window, Atom mark) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int result = XGetWindowProperty(display, window, mark, 0, 0, False, AnyPropertyType, &type,
                                        &format, &count, &after, &data);
  if (data != nullptr) XFree(data);
  return result == Success && type != None;
}

// A window that goes while it is looked at is no error here.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// xscreensaver marks a window of its own, a child of the root window (older versions marked the
// root window itself), as xscreensaver-command finds it.
bool XscreensaverRuns(Display* display) {
  const Atom mark = XInternAtom(display, kXscreensaverAtom, True);
  if (mark == None) return false;
  const Window root = DefaultRootWindow(display);
  if (HasMark(display, root, mark)) return true;
  Window root_return = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root_return, &parent, &children, &count) == 0) return false;
  XSync(display, False);
  const auto previous = XSetErrorHandler(IgnoreError);
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i) found = HasMark(display, children[i], mark);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

IdleOpening OpenX11Idle(int seconds, IdleEvents events) {
  IdleOpening opening;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    opening.message = "cannot open the X display";
    opening.status = EXIT_FAILURE;
    return opening;
  }
  int event_base = 0;
  int error_base = 0;
  if (XscreensaverRuns(display)) {
    opening.message = "xscreensaver runs on this display and starts the screen saver itself";
    opening.status = EXIT_SUCCESS;
  } else if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
    opening.message = "the X server has no MIT-SCREEN-SAVER extension to count idle time";
    opening.status = EXIT_FAILURE;
  } else {
    XSetIOErrorHandler(ReportLostDisplay);
    opening.source = std::make_unique<X11Idle>(display, event_base, seconds, std::move(events));
    return opening;
  }
  XCloseDisplay(display);
  return opening;
}

}  // namespace quorvel
