#include "platform/x11/x_error_trap.h"

#include <array>
#include <cstdio>

namespace quorvel {
namespace {

// Xlib's error handler is a bare function of the display and the error, with no room for a
// pointer of the caller's: the innermost open trap is the one thing it must find on its own.
// Traps open and close in nested scopes on the one thread that uses Xlib.
XErrorTrap* innermost_trap = nullptr;

constexpr int kFirstExtensionOpcode = 128;  // requests below are the core protocol's
constexpr std::size_t kTextBytes = 256;

std::string Hex(unsigned long value) {
  std::array<char, kTextBytes> text{};
  std::snprintf(text.data(), text.size(), "0x%lx", value);
  return text.data();
}

std::string DatabaseText(Display* display, const std::string& key) {
  std::array<char, kTextBytes> text{};
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", text.data(),
                        static_cast<int>(text.size()));
  return text.data();
}

// The request's name: "X_MapWindow" for the core protocol, "X_ShmPutImage" for an extension's,
// or the extension's name and the minor code when the data base does not know the request.
std::string RequestName(Display* display, const XErrorEvent& error) {
  const std::string major = std::to_string(error.request_code);
  const std::string minor = std::to_string(error.minor_code);
  if (error.request_code < kFirstExtensionOpcode) {
    const std::string name = DatabaseText(display, major);
    return name.empty() ? "request " + major : name;
  }
  std::string name = "request " + major + "." + minor;
  int count = 0;
  char** extensions = XListExtensions(display, &count);
  for (int i = 0; i < count; ++i) {
    int opcode = 0;
    int first_event = 0;
    int first_error = 0;
    if (XQueryExtension(display, extensions[i], &opcode, &first_event, &first_error) == 0 ||
        opcode != error.request_code) {
      continue;
    }
    const std::string extension = extensions[i];
    const std::string known = DatabaseText(display, extension + "." + minor);
    name = known.empty() ? extension + " request " + minor : known;
    break;
  }
  if (extensions != nullptr) XFreeExtensionList(extensions);
  return name;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), enclosing_(innermost_trap) {
  XSync(display_, False);
  // Installed by every trap, not only the first: a toolkit opening its own connection may have
  // put its handler in place meanwhile.
  previous_ = XSetErrorHandler(Handle);
  innermost_trap = this;
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  innermost_trap = enclosing_;
  XSetErrorHandler(previous_);
}

std::optional<XErrorEvent> XErrorTrap::Caught() {
  XSync(display_, False);
  return first_;
}

int XErrorTrap::Handle(Display* display, XErrorEvent* error) {
  for (XErrorTrap* trap = innermost_trap; trap != nullptr; trap = trap->enclosing_) {
    if (trap->display_ == display) {
      if (!trap->first_.has_value()) trap->first_ = *error;
      return 0;
    }
  }
  // A connection no trap watches (a toolkit's own, say): the handler that was in place when the
  // innermost trap began, other than this one, handles it as it would have without the traps.
  for (XErrorTrap* trap = innermost_trap; trap != nullptr; trap = trap->enclosing_) {
    if (trap->previous_ != nullptr && trap->previous_ != Handle) {
      return trap->previous_(display, error);
    }
  }
  return 0;
}

std::string DescribeXError(Display* display, const XErrorEvent& error) {
  std::array<char, kTextBytes> text{};
  XGetErrorText(display, error.error_code, text.data(), static_cast<int>(text.size()));
  return std::string("X error ") + text.data() + " on " + RequestName(display, error) +
         ", resource " + Hex(error.resourceid);
}

}  // namespace quorvel
