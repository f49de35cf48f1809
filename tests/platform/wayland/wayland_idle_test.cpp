// The idle watcher on a compositor that counts no idle time for its clients: one line that says
// so, and the failing status, whether or not it has a seat.
#include "platform/idle/wayland_idle.h"

#include <gtest/gtest.h>
#include <wayland-client.h>

#include "tests/platform/wayland/test_compositor.h"

namespace quorvel {
namespace {

constexpr uint32_t kKeyboardAndPointer = WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER;

TEST(WaylandIdle, ACompositorWithoutAnIdleProtocolEndsTheWatcherWithOneLine) {
  for (const std::optional<uint32_t> seat :
       {std::optional<uint32_t>(kKeyboardAndPointer), std::optional<uint32_t>()}) {
    testing::TestCompositor compositor(testing::CompositorSpec{
        {{0, 0, 640, 480, 1, "OUT-1"}}, testing::ReleasePolicy::kAtOnce, seat});
    wl_display* display = wl_display_connect_to_fd(compositor.TakeClientFd());
    ASSERT_NE(display, nullptr);
    bool reported = false;
    const IdleOpening opening =
        OpenWaylandIdle(display, 2, IdleEvents{[&] { reported = true; }, [&] { reported = true; }});
    EXPECT_EQ(opening.source, nullptr);
    EXPECT_EQ(opening.status, 1);
    EXPECT_NE(opening.message.find("neither ext-idle-notify-v1 nor org_kde_kwin_idle"),
              std::string::npos)
        << opening.message;
    EXPECT_EQ(opening.message.find('\n'), std::string::npos);
    EXPECT_FALSE(reported);
  }
}

}  // namespace
}  // namespace quorvel
