// The inhibits that callers of org.freedesktop.ScreenSaver hold: each Inhibit gets a cookie of its
// own, which only the caller that took it can give back with UnInhibit; a caller that leaves the
// bus gives back all of its own at once. Free of D-Bus, so the rules are tested on their own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quorvel {

class InhibitList {
 public:
  // A new inhibit for `caller` (its unique bus name); its cookie, never 0 and never one in use.
  uint32_t Add(const std::string& caller, const std::string& application,
               const std::string& reason);

  // Gives back `cookie` when `caller` holds it; false (and nothing changes) for a cookie that is
  // unknown or another caller's.
  bool Remove(const std::string& caller, uint32_t cookie);

  // Gives back every inhibit `caller` holds; how many there were.
  int RemoveCaller(const std::string& caller);

  // Whether `caller` holds any inhibit.
  bool Holds(const std::string& caller) const;

  bool Empty() const { return entries_.empty(); }

  // "APPLICATION (REASON)" of one inhibit that stands, for the log; nothing when none does.
  std::optional<std::string> Describe() const;

 private:
  struct Entry {
    std::string caller;
    std::string application;
    std::string reason;
  };
  std::map<uint32_t, Entry> entries_;
  uint32_t last_cookie_ = 0;
};

}  // namespace quorvel
