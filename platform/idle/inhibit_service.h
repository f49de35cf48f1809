// org.freedesktop.ScreenSaver on the session bus, where nobody serves it yet: Inhibit(application,
// reason) -> cookie and UnInhibit(cookie), at /org/freedesktop/ScreenSaver and at /ScreenSaver
// (callers use either), which is how video players and browsers ask that no screen saver start.
// A caller that leaves the bus gives back what it held. Where the name has an owner already (a
// desktop with a saver of its own), the service says so and serves nothing; the idle protocol's
// own inhibitors still hold the saver off.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/idle/inhibit_list.h"

namespace quorvel {

class InhibitService {
 public:
  // `changed` is called with true when the first inhibit is taken and with false when the last
  // is given back; `bus_lost` when the connection to the bus ends. Without a session bus the
  // service says so and does nothing.
  InhibitService(std::function<void(bool)> changed, std::function<void()> bus_lost);
  ~InhibitService();
  InhibitService(const InhibitService&) = delete;
  InhibitService& operator=(const InhibitService&) = delete;

 private:
  static void MethodCall(GDBusConnection*, const gchar* sender, const gchar* path,
                         const gchar* interface, const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer self);
  static void NameAcquired(GDBusConnection*, const gchar* name, gpointer self);
  static void NameLost(GDBusConnection*, const gchar* name, gpointer self);
  static void Closed(GDBusConnection*, gboolean, GError*, gpointer self);
  static void CallerVanished(GDBusConnection*, const gchar* name, gpointer self);

  void Inhibit(const std::string& caller, const std::string& application, const std::string& reason,
               GDBusMethodInvocation* invocation);
  void UnInhibit(const std::string& caller, uint32_t cookie, GDBusMethodInvocation* invocation);
  void Follow(bool was_empty);

  std::function<void(bool)> changed_;
  std::function<void()> bus_lost_;
  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* introspection_ = nullptr;
  GDBusInterfaceVTable vtable_{};
  std::vector<guint> objects_;
  guint name_ = 0;
  gulong closed_ = 0;
  bool serving_ = false;
  InhibitList inhibits_;
  std::map<std::string, guint> watched_callers_;  // caller -> its name watch
};

}  // namespace quorvel
