/*
 * Asks the compositor to report when the seat has been idle for a set time, and passes that on as
 * events_.idle(). OpenWaylandIdle connects; Bind finds the protocols, arms one notification and
 * puts the connection's descriptor into the GLib main loop, where Readable runs the handlers as
 * events arrive. An inhibit takes the notification away, and its end makes a new one. Requests
 * wait in libwayland's buffer, so a flush follows them. Once the connection fails, lost_ stays set
 * and nothing more is sent.
 */
#include "platform/idle/wayland_idle.h"

#include <glib-unix.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "ext-idle-notify-v1-client.h"
#include "org-kde-kwin-idle-client.h"

namespace quorvel {
namespace {

constexpr uint32_t kSeatVersion = 1;
constexpr uint32_t kProtocolVersion = 1;
constexpr uint32_t kMillisecondsPerSecond = 1000;

class WaylandIdle final : public IdleSource {
 public:
  WaylandIdle(wl_display* display, IdleEvents events)
      : display_(display), events_(std::move(events)) {}

  ~WaylandIdle() override {
    // Taken out first, so the loop does not poll a descriptor that the disconnect below closes.
    // Readable sets watch_ to 0 when it ends the source itself.
    if (watch_ != 0) g_source_remove(watch_);
    Disarm();
    if (notifier_ != nullptr) ext_idle_notifier_v1_destroy(notifier_);
    if (kde_idle_ != nullptr) org_kde_kwin_idle_destroy(kde_idle_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (!lost_) wl_display_flush(display_);
    wl_display_disconnect(display_);
  }

  // Binds the seat and the idle protocols; the message when they cannot serve.
  std::optional<std::string> Bind(int seconds) {
    // 300 seconds become 300000; the 32-bit product holds up to 4294967 seconds, and a larger
    // value would wrap.
    timeout_ms_ = static_cast<uint32_t>(seconds) * kMillisecondsPerSecond;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The registry's globals arrive before this returns, so Global has filled in the members that
    // the checks below look at.
    if (wl_display_roundtrip(display_) < 0) return "the Wayland compositor does not answer";
    if (notifier_ == nullptr && kde_idle_ == nullptr) {
      return "the Wayland compositor offers no idle notification (neither ext-idle-notify-v1 "
             "nor org_kde_kwin_idle); swayidle or the desktop's own settings can start "
             "\"quorvel /s\" instead";
    }
    if (seat_ == nullptr) return "the Wayland compositor has no seat whose idle time to count";
    Arm();
    wl_display_flush(display_);
    watch_ = g_unix_fd_add(wl_display_get_fd(display_),
                           static_cast<GIOCondition>(G_IO_IN | G_IO_ERR | G_IO_HUP),
                           &WaylandIdle::Readable, this);
    return std::nullopt;
  }

  void SetInhibited(bool inhibited) override {
    // Skipping a repeated value also keeps Arm from overwriting a notification that still stands,
    // which would go on reporting with no pointer left to destroy it.
    if (lost_ || inhibited == inhibited_) return;
    inhibited_ = inhibited;
    // A new notification counts from the moment it is made.
    if (inhibited) {
      Disarm();
    } else {
      // With a timeout of 300 seconds, an inhibit that ends at second 1000 gives an idle event at
      // second 1300 at the earliest.
      Arm();
    }
    wl_display_flush(display_);
  }

 private:
  static void Global(void* self, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    auto* idle = static_cast<WaylandIdle*>(self);
    // The first seat offered is the one counted; later ones are passed over.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && idle->seat_ == nullptr) {
      idle->seat_ = static_cast<wl_seat*>(
          wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
      idle->notifier_ = static_cast<ext_idle_notifier_v1*>(
          wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, kProtocolVersion));
    } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
      idle->kde_idle_ = static_cast<org_kde_kwin_idle*>(
          wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, kProtocolVersion));
    }
  }
  static void GlobalRemove(void*, wl_registry*, uint32_t) {}

  static void Idled(void* self, ext_idle_notification_v1*) {
    static_cast<WaylandIdle*>(self)->events_.idle();
  }
  static void KdeIdle(void* self, org_kde_kwin_idle_timeout*) {
    static_cast<WaylandIdle*>(self)->events_.idle();
  }
  // These do nothing but must be there: libwayland aborts on an event whose listener entry is
  // null.
  static void Resumed(void*, ext_idle_notification_v1*) {}
  static void KdeResumed(void*, org_kde_kwin_idle_timeout*) {}

  static gboolean Readable(gint, GIOCondition, gpointer self) {
    auto* idle = static_cast<WaylandIdle*>(self);
    if (wl_display_dispatch(idle->display_) >= 0 && wl_display_flush(idle->display_) >= 0) {
      return G_SOURCE_CONTINUE;
    }
    std::fputs("quorvel: the connection to the Wayland compositor was lost\n", stderr);
    // Set before lost() runs, so a handler that calls SetInhibited or destroys this object sends
    // nothing and removes no source twice. The object is not touched after that call.
    idle->lost_ = true;
    idle->watch_ = 0;
    idle->events_.lost();
    return G_SOURCE_REMOVE;
  }

  // The newer protocol where both are offered.
  void Arm() {
    if (notifier_ != nullptr) {
      notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, timeout_ms_, seat_);
      ext_idle_notification_v1_add_listener(notification_, &kNotificationListener, this);
    } else {
      kde_timeout_ = org_kde_kwin_idle_get_idle_timeout(kde_idle_, seat_, timeout_ms_);
      org_kde_kwin_idle_timeout_add_listener(kde_timeout_, &kKdeTimeoutListener, this);
    }
  }

  // Either pointer may be null; clearing both lets the destructor call this again after an inhibit
  // already did.
  void Disarm() {
    if (notification_ != nullptr) ext_idle_notification_v1_destroy(notification_);
    if (kde_timeout_ != nullptr) org_kde_kwin_idle_timeout_release(kde_timeout_);
    notification_ = nullptr;
    kde_timeout_ = nullptr;
  }

  // libwayland keeps the pointer to a listener, not a copy, so these have to outlive the proxies.
  static constexpr wl_registry_listener kRegistryListener = {&Global, &GlobalRemove};
  static constexpr ext_idle_notification_v1_listener kNotificationListener = {&Idled, &Resumed};
  static constexpr org_kde_kwin_idle_timeout_listener kKdeTimeoutListener = {&KdeIdle, &KdeResumed};

  wl_display* display_;
  IdleEvents events_;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_idle_notifier_v1* notifier_ = nullptr;
  org_kde_kwin_idle* kde_idle_ = nullptr;
  ext_idle_notification_v1* notification_ = nullptr;
  org_kde_kwin_idle_timeout* kde_timeout_ = nullptr;
  uint32_t timeout_ms_ = 0;
  guint watch_ = 0;
  bool inhibited_ = false;
  bool lost_ = false;
};

}  // namespace

IdleOpening OpenWaylandIdle(wl_display* compositor, int seconds, IdleEvents events) {
  IdleOpening opening;
  wl_display* display = compositor != nullptr ? compositor : wl_display_connect(nullptr);
  if (display == nullptr) {
    opening.message = "no Wayland compositor answers";
    opening.status = EXIT_FAILURE;
    return opening;
  }
  // From here the connection belongs to idle, so the failed return below closes it through the
  // destructor, even one that was passed in.
  auto idle = std::make_unique<WaylandIdle>(display, std::move(events));
  if (const std::optional<std::string> failure = idle->Bind(seconds)) {
    opening.message = *failure;
    opening.status = EXIT_FAILURE;
    return opening;
  }
  opening.source = std::move(idle);
  return opening;
}

}  // namespace quorvel
