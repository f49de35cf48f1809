/*
 * Drives an InhibitList through its public calls: Add records a caller with two texts and hands
 * back a cookie, Remove gives back one entry by caller and cookie, and RemoveCaller drops what one
 * caller still holds. Holds, Empty and Describe then show what is left. The tests share no state,
 * since each builds its own list.
 */
#include "platform/idle/inhibit_list.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel {
namespace {

TEST(InhibitList, CookiesAreDistinctAndNeverZero) {
  InhibitList list;
  std::set<uint32_t> seen;
  for (int i = 0; i < 100; ++i) {
    // i % 3 spreads the 100 entries over three callers, ":1.0" to ":1.2", so a cookie must be
    // unique across the whole list and not just within one caller. Equal texts still get a new
    // cookie.
    const uint32_t cookie = list.Add(":1." + std::to_string(i % 3), "player", "video");
    EXPECT_NE(cookie, 0u);
    EXPECT_TRUE(seen.insert(cookie).second) << cookie;
  }
}

// Only the caller that took a cookie gives it back; a wrong or unknown one changes nothing.
TEST(InhibitList, RemoveTakesOnlyTheCallersOwnCookie) {
  struct Case {
    const char* what;
    const char* caller;
    bool own_cookie;
    bool removed;
  };
  const Case cases[] = {
      {"its own cookie", ":1.5", true, true},
      {"another caller's cookie", ":1.6", true, false},
      {"a cookie nobody holds", ":1.5", false, false},
  };
  for (const Case& c : cases) {
    InhibitList list;
    const uint32_t cookie = list.Add(":1.5", "player", "video");
    // The list holds a single entry, so cookie + 7 is sure to be a number that nobody holds.
    EXPECT_EQ(list.Remove(c.caller, c.own_cookie ? cookie : cookie + 7), c.removed) << c.what;
    // A refused removal must leave the entry in place, so the list is empty exactly when Remove
    // returned true.
    EXPECT_EQ(list.Empty(), c.removed) << c.what;
  }
}

TEST(InhibitList, ACallerThatLeavesGivesBackAllOfItsOwn) {
  InhibitList list;
  list.Add(":1.5", "browser", "video");
  list.Add(":1.5", "browser", "audio");
  const uint32_t other = list.Add(":1.9", "game", "playing");
  // The result is the number of entries dropped, so a second call for the same caller returns 0.
  EXPECT_EQ(list.RemoveCaller(":1.5"), 2);
  EXPECT_FALSE(list.Holds(":1.5"));
  EXPECT_TRUE(list.Holds(":1.9"));
  EXPECT_EQ(list.RemoveCaller(":1.5"), 0);
  EXPECT_EQ(list.Describe(), "game (playing)");
  EXPECT_TRUE(list.Remove(":1.9", other));
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Describe(), std::nullopt);
}

}  // namespace
}  // namespace quorvel
