#include "platform/x11/x11_connection.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvel {
namespace {

// The server went away: nothing more can be shown, and Xlib would end the program after this
// anyway. It ends here, with one line that says why in place of Xlib's own (one line or two, by
// the error), and the same status as when the Wayland compositor goes.
int ReportLostDisplay(Display*) {
  std::fputs("quorvel: the connection to the X server was lost\n", stderr);
  std::exit(EXIT_FAILURE);
}

}  // namespace

X11Connection::X11Connection(Display* display) : display_(display) {
  own_requests_.emplace(display_);
  XSetIOErrorHandler(ReportLostDisplay);
}

X11Connection::~X11Connection() {
  Close();
}

void X11Connection::Close() {
  own_requests_.reset();
  XCloseDisplay(display_);
}

std::optional<XErrorTrap> X11Connection::TrapIf(bool may_vanish) {
  if (!may_vanish) return std::nullopt;
  return std::optional<XErrorTrap>(std::in_place, display_);
}

void X11Connection::EndOnOwnError(const std::function<void()>& free_resources) {
  const XErrorEvent error = *own_requests_->Recorded();
  std::fprintf(stderr, "quorvel: %s\n", DescribeXError(display_, error).c_str());
  {
    XErrorTrap teardown(display_);
    free_resources();
  }
  Close();
  std::exit(EXIT_FAILURE);
}

bool X11Connection::HasUnread() {
  return XPending(display_) > 0 || own_requests_->Recorded().has_value();
}

void X11Connection::Wait(int timeout_ms) {
  pollfd fds[] = {{ConnectionNumber(display_), POLLIN, 0}, {signals_.Descriptor(), POLLIN, 0}};
  poll(fds, signals_.Descriptor() >= 0 ? 2 : 1, timeout_ms);
}

}  // namespace quorvel
