/*
 * Keeps the held inhibits in one map from cookie to holder, so giving back by cookie is a lookup,
 * while questions about a caller walk the entries.
 */
#include "platform/idle/inhibit_list.h"

#include <algorithm>

namespace quorvel {

uint32_t InhibitList::Add(const std::string& caller, const std::string& application,
                          const std::string& reason) {
  // Cookies count up and wrap past 0; one still held is skipped, so none is ever given twice.
  do {
    // Unsigned arithmetic wraps: after 4294967295 comes 0, which the loop skips, so 1 is tried
    // next.
    ++last_cookie_;
  } while (last_cookie_ == 0 || entries_.contains(last_cookie_));
  entries_.emplace(last_cookie_, Entry{caller, application, reason});
  return last_cookie_;
}

bool InhibitList::Remove(const std::string& caller, uint32_t cookie) {
  const auto it = entries_.find(cookie);
  if (it == entries_.end() || it->second.caller != caller) return false;
  entries_.erase(it);
  return true;
}

int InhibitList::RemoveCaller(const std::string& caller) {
  return static_cast<int>(
      std::erase_if(entries_, [&](const auto& entry) { return entry.second.caller == caller; }));
}

bool InhibitList::Holds(const std::string& caller) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& entry) { return entry.second.caller == caller; });
}

std::optional<std::string> InhibitList::Describe() const {
  if (entries_.empty()) return std::nullopt;
  // The map is ordered by cookie, so this is the lowest one held, which after a wrap need not be
  // the oldest.
  const Entry& first = entries_.begin()->second;
  return first.application + " (" + first.reason + ")";
}

}  // namespace quorvel
