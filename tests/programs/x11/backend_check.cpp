// quorvel-test-x-backend: the X11 backend under the one backend host, on the test's server. Each
// case drives a saver window through the Host interface, as the core does, and looks at it from a
// second connection, as the user and other programs would. Prints each failure; status 0 when all
// hold.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/no_dialogs.h"
#include "platform/x11/open_host.h"
#include "platform/x11/x11_backend.h"

namespace {

using quorvel::ClientSize;
using quorvel::Host;
using quorvel::LaunchArgs;

constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr auto kPumpEvery = std::chrono::milliseconds(2);
constexpr auto kShownWithin = std::chrono::seconds(5);
constexpr quorvel::Color kWhite = 0xFFFFFF;
constexpr unsigned long kWhitePixel = 0xFFFFFF;
constexpr int kBox = 40;
constexpr int kAlphaShift = 24;
constexpr int kFormat32 = 32;
constexpr int kMovedTo = 10;
// A window being dragged larger: the configures arrive together.
constexpr ClientSize kBurst[] = {{300, 200}, {400, 300}, {500, 400}};

// What the core is told, in order, as one letter each: Activate, Click, KeyDown, MouseMove,
// QueryUnload, Resized.
class Recorder final : public quorvel::SaverWindowEvents {
 public:
  void Activate() override { seen += 'A'; }
  void Click() override { seen += 'C'; }
  void KeyDown() override { seen += 'K'; }
  void MouseMove() override { seen += 'M'; }
  void QueryUnload() override {
    seen += 'Q';
    // As the core's handler does: the window closes at once.
    if (host != nullptr) host->CloseSaverWindow();
  }
  void Resized() override { seen += 'R'; }

  std::string seen;
  Host* host = nullptr;
};

// A saver window on its own connection, and the user's connection beside it.
struct Saver {
  explicit Saver(const LaunchArgs& launch) : session(quorvel::OpenX11Host(launch, dialogs)) {
    if (session == nullptr) return;
    host().CreateSaverWindow(events);
    events.host = &host();
  }
  ~Saver() {
    if (user != nullptr) XCloseDisplay(user);
  }
  Saver(const Saver&) = delete;
  Saver& operator=(const Saver&) = delete;

  Host& host() { return session->host(); }
  Window window() { return static_cast<Window>(host().SaverWindowHandle()); }
  // Lets the server deliver what the user's connection sent, then pumps for a while.
  void Settle() {
    XSync(user, False);
    const auto end = std::chrono::steady_clock::now() + kSettle;
    std::this_thread::sleep_for(kPumpEvery);
    while (std::chrono::steady_clock::now() < end) {
      host().PumpEvents();
      std::this_thread::sleep_for(kPumpEvery);
    }
  }
  void SendKey() {
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = window();
    key.xkey.root = DefaultRootWindow(user);
    key.xkey.keycode = XKeysymToKeycode(user, 'a');
    XSendEvent(user, window(), False, KeyPressMask, &key);
  }

  quorvel::NoDialogs dialogs;
  Recorder events;
  std::unique_ptr<quorvel::X11Session> session;
  Display* user = XOpenDisplay(nullptr);
};

LaunchArgs FullScreen() {
  LaunchArgs launch;
  launch.command_line = "/s";
  return launch;
}

LaunchArgs Windowed() {
  LaunchArgs launch = FullScreen();
  launch.windowed = true;
  return launch;
}

struct Case {
  const char* name;
  LaunchArgs launch;
  // Fills `failure` when the case does not hold.
  std::function<void(Saver&, std::string& failure)> run;
};

// True when the pointer, put in the middle of the window, shows nothing there.
bool PointerHiddenOver(Saver& s) {
  const ClientSize size = s.host().SaverClientSize();
  XWarpPointer(s.user, 0, s.window(), 0, 0, 0, 0, size.width / 2, size.height / 2);
  s.Settle();
  XFixesCursorImage* image = XFixesGetCursorImage(s.user);
  if (image == nullptr) return false;
  bool hidden = true;
  for (int i = 0; i < image->width * image->height; ++i) {
    if ((image->pixels[i] >> kAlphaShift) != 0) hidden = false;
  }
  XFree(image);
  return hidden;
}

std::vector<Case> Cases() {
  return {
      {"input that arrives after the window is shown comes after its activation", FullScreen(),
       [](Saver& s, std::string& failure) {
         s.host().ShowSaverWindow();
         // Sent before the first pump, which both maps the window and reads the key.
         s.SendKey();
         s.Settle();
         if (s.events.seen != "AK") failure = "the core was told \"" + s.events.seen + "\"";
       }},
      {"a move is no resize, and a burst of sizes is one resize to the last", FullScreen(),
       [](Saver& s, std::string& failure) {
         s.host().ShowSaverWindow();
         s.Settle();
         XMoveWindow(s.user, s.window(), kMovedTo, kMovedTo);
         s.Settle();
         for (const ClientSize& size : kBurst) {
           XResizeWindow(s.user, s.window(), static_cast<unsigned>(size.width),
                         static_cast<unsigned>(size.height));
         }
         s.Settle();
         const ClientSize size = s.host().SaverClientSize();
         if (s.events.seen != "AR") {
           failure = "the core was told \"" + s.events.seen + "\"";
         } else if (size != kBurst[std::size(kBurst) - 1]) {
           failure =
               "the size is " + std::to_string(size.width) + " x " + std::to_string(size.height);
         }
       }},
      {"what was drawn is on the window before a wait", FullScreen(),
       [](Saver& s, std::string& failure) {
         s.host().ShowSaverWindow();
         s.Settle();
         const ClientSize size = s.host().SaverClientSize();
         quorvel::RasterSurface surface;
         surface.Resize(size.width, size.height);
         s.host().AttachSurface(surface);
         s.Settle();
         surface.FilledBox(0, 0, kBox, kBox, kWhite);
         // No pump in between: only the wait shows the box. The saver's requests reach the
         // server on its own connection, which a busy server may take after this one's, so the
         // box is looked for until a deadline; nothing after the wait would send it.
         s.host().WaitForInput(0.0);
         const auto deadline = std::chrono::steady_clock::now() + kShownWithin;
         bool shown = false;
         while (!shown && std::chrono::steady_clock::now() < deadline) {
           XImage* image =
               XGetImage(s.user, s.window(), kBox / 2, kBox / 2, 1, 1, AllPlanes, ZPixmap);
           const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
           if (image != nullptr) XDestroyImage(image);
           shown = (pixel & kWhitePixel) == kWhitePixel;
           if (!shown) std::this_thread::sleep_for(kPumpEvery);
         }
         if (!shown) failure = "the box is not on the window";
         s.host().CloseSaverWindow();
       }},
      {"the pointer is hidden over the full-screen saver", FullScreen(),
       [](Saver& s, std::string& failure) {
         s.host().ShowSaverWindow();
         s.Settle();
         s.host().ShowCursor(false);
         if (!PointerHiddenOver(s)) failure = "the pointer shows";
       }},
      {"the pointer stays over the windowed mode's window", Windowed(),
       [](Saver& s, std::string& failure) {
         s.host().ShowSaverWindow();
         s.Settle();
         s.host().ShowCursor(false);
         if (PointerHiddenOver(s)) failure = "the pointer is hidden";
       }},
      {"a close ends the window once, and nothing reaches the core after it", FullScreen(),
       [](Saver& s, std::string& failure) {
         s.host().ShowSaverWindow();
         s.Settle();
         XEvent close{};
         close.xclient.type = ClientMessage;
         close.xclient.window = s.window();
         close.xclient.message_type = XInternAtom(s.user, "WM_PROTOCOLS", False);
         close.xclient.format = kFormat32;
         close.xclient.data.l[0] =
             static_cast<long>(XInternAtom(s.user, "WM_DELETE_WINDOW", False));
         XSendEvent(s.user, s.window(), False, NoEventMask, &close);
         s.SendKey();
         s.SendKey();
         s.Settle();
         if (s.events.seen != "AQ") failure = "the core was told \"" + s.events.seen + "\"";
         if (s.host().HasOpenWindows()) failure += ", and the window is still open";
       }},
  };
}

// The backend's events as the host would queue them.
class QueuedEvents final : public quorvel::BackendEvents {
 public:
  void Input(quorvel::SaverInput input) override {
    if (input == quorvel::SaverInput::KeyDown) ++keys;
  }
  void Exposed(const quorvel::PixelRect&) override {}
  bool EndingInputQueued() const override { return keys > 0; }
  void ShowPending() override {}

  int keys = 0;
};

// Events that Xlib read while the saver waited for a reply (a present's trap syncs, a window
// query waits for its answer) are recorded by a pump that does not ask the server again.
std::string KeyReadDuringARequestIsRecordedByAPeek() {
  Display* display = XOpenDisplay(nullptr);
  Display* user = XOpenDisplay(nullptr);
  if (display == nullptr || user == nullptr) return "no X display";
  std::string failure;
  {
    quorvel::X11Backend backend(display, FullScreen());
    QueuedEvents events;
    backend.MakeWindow(events);
    backend.ShowWindow();
    backend.ReadEvents(events, true);
    XSync(display, False);
    backend.ReadEvents(events, true);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = static_cast<Window>(backend.WindowHandle());
    key.xkey.root = DefaultRootWindow(user);
    key.xkey.keycode = XKeysymToKeycode(user, 'a');
    XSendEvent(user, key.xkey.window, False, KeyPressMask, &key);
    XSync(user, False);
    // The round trip's reply comes after the key: Xlib queues the key on its way to the reply.
    XSync(display, False);
    if (QLength(display) == 0) {
      failure = "the key was not in Xlib's queue";
    } else {
      backend.ReadEvents(events, false);
      if (events.keys != 1) failure = "the peek recorded " + std::to_string(events.keys) + " keys";
    }
  }
  XCloseDisplay(user);
  return failure;
}

}  // namespace

int main() {
  int failed = 0;
  for (const Case& c : Cases()) {
    Saver saver(c.launch);
    if (saver.session == nullptr || saver.user == nullptr) {
      std::printf("no X display\n");
      return 2;
    }
    std::string failure;
    c.run(saver, failure);
    if (!failure.empty()) {
      std::printf("FAILED: %s: %s\n", c.name, failure.c_str());
      ++failed;
    }
  }
  if (const std::string failure = KeyReadDuringARequestIsRecordedByAPeek(); !failure.empty()) {
    std::printf("FAILED: a key Xlib read during a request reaches the next peek: %s\n",
                failure.c_str());
    ++failed;
  }
  return failed == 0 ? 0 : 1;
}
