/*
 * Answers Inhibit and UnInhibit calls from the session bus. The constructor connects, registers
 * the objects and then asks for the name; from there on GIO calls the static functions, which get
 * the instance back from their user data. Calls change the cookie list and the name watches
 * together, and Follow turns a change between empty and not empty into a call of changed_. The
 * callbacks come through the main loop of the thread that built the service, so the state has no
 * lock, and that loop has to run for calls to be answered.
 */
#include "platform/idle/inhibit_service.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quorvel {
namespace {

constexpr const char* kServiceName = "org.freedesktop.ScreenSaver";
constexpr const char* kObjectPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
constexpr const char* kUnknownCookie = "org.freedesktop.DBus.Error.InvalidArgs";
// GDBus checks a call against this XML before MethodCall sees it and turns down an unknown method
// or a wrong argument type itself; a change here must go with the formats read there.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg name="application_name" type="s" direction="in"/>
      <arg name="reason_for_inhibit" type="s" direction="in"/>
      <arg name="cookie" type="u" direction="out"/>
    </method>
    <method name="UnInhibit">
      <arg name="cookie" type="u" direction="in"/>
    </method>
  </interface>
</node>)";

// GIO would start a bus of its own (through dbus-launch) where the session has none, and leave it
// running after the watcher: only a bus the session names or keeps in its runtime folder is used.
bool SessionBusExists() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime != nullptr && *runtime != '\0' &&
         std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

}  // namespace

InhibitService::InhibitService(std::function<void(bool)> changed, std::function<void()> bus_lost)
    : changed_(std::move(changed)), bus_lost_(std::move(bus_lost)) {
  if (!SessionBusExists()) {
    std::fputs("quorvel: no session bus: inhibits over D-Bus are not served\n", stderr);
    return;
  }
  GError* error = nullptr;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus_ == nullptr) {
    std::fprintf(stderr,
                 "quorvel: cannot reach the session bus (%s): inhibits over D-Bus are "
                 "not served\n",
                 error->message);
    g_error_free(error);
    return;
  }
  // The watcher ends with the session, the bus included; it ends on its own terms, not GIO's.
  g_dbus_connection_set_exit_on_close(bus_, FALSE);
  closed_ = g_signal_connect(bus_, "closed", G_CALLBACK(&InhibitService::Closed), this);
  introspection_ = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  vtable_.method_call = &InhibitService::MethodCall;
  // The objects stand before the name is asked for, so a call sent as soon as the name is owned
  // finds them. An id of 0 means that this path could not be registered; the other is still tried.
  for (const char* path : kObjectPaths) {
    const guint id = g_dbus_connection_register_object(bus_, path, introspection_->interfaces[0],
                                                       &vtable_, this, nullptr, nullptr);
    if (id != 0) objects_.push_back(id);
  }
  // Never queued for the name: a saver of the desktop's that owns it keeps it.
  name_ = g_bus_own_name_on_connection(bus_, kServiceName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                       &InhibitService::NameAcquired, &InhibitService::NameLost,
                                       this, nullptr);
}

InhibitService::~InhibitService() {
  if (bus_ == nullptr) return;
  for (const auto& [caller, watch] : watched_callers_) g_bus_unwatch_name(watch);
  if (name_ != 0) g_bus_unown_name(name_);
  for (const guint id : objects_) g_dbus_connection_unregister_object(bus_, id);
  // GIO shares one session connection within the process, so it can outlive the unref below; a
  // handler left on it would be called with a destroyed service.
  g_signal_handler_disconnect(bus_, closed_);
  // Waits until messages still queued, such as a last reply, have been written out.
  g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  g_object_unref(bus_);
  g_dbus_node_info_unref(introspection_);
}

void InhibitService::NameAcquired(GDBusConnection*, const gchar*, gpointer self) {
  static_cast<InhibitService*>(self)->serving_ = true;
}

void InhibitService::NameLost(GDBusConnection* bus, const gchar*, gpointer self) {
  auto* service = static_cast<InhibitService*>(self);
  // Called with no connection when the bus has gone; "closed" reports that.
  if (bus == nullptr || service->serving_) return;
  std::fprintf(stderr,
               "quorvel: another program serves %s on the session bus; inhibits there are its "
               "own, and only the display's idle inhibitors hold the saver off\n",
               kServiceName);
}

void InhibitService::Closed(GDBusConnection*, gboolean, GError*, gpointer self) {
  auto* service = static_cast<InhibitService*>(self);
  std::fputs("quorvel: the session bus has gone\n", stderr);
  service->bus_lost_();
}

void InhibitService::MethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                                const gchar* method, GVariant* parameters,
                                GDBusMethodInvocation* invocation, gpointer self) {
  auto* service = static_cast<InhibitService*>(self);
  const std::string caller = sender != nullptr ? sender : "";
  if (g_strcmp0(method, "Inhibit") == 0) {
    const gchar* application = nullptr;
    const gchar* reason = nullptr;
    // With & the strings still belong to parameters; they are copied when the call below turns
    // them into std::string.
    g_variant_get(parameters, "(&s&s)", &application, &reason);
    service->Inhibit(caller, application, reason, invocation);
  } else if (g_strcmp0(method, "UnInhibit") == 0) {
    guint32 cookie = 0;
    g_variant_get(parameters, "(u)", &cookie);
    service->UnInhibit(caller, cookie, invocation);
  }
}

void InhibitService::Inhibit(const std::string& caller, const std::string& application,
                             const std::string& reason, GDBusMethodInvocation* invocation) {
  // Read before Add, after which the list is never empty and a first inhibit could not be told
  // from a later one.
  const bool was_empty = inhibits_.Empty();
  const uint32_t cookie = inhibits_.Add(caller, application, reason);
  // One watch per caller, however many cookies it holds. GIO also reports the name's state once at
  // the start, so a caller that left before the watch was set up still ends in CallerVanished.
  if (!watched_callers_.contains(caller)) {
    // Its inhibits go when it leaves the bus, released or not (a player that crashed).
    watched_callers_[caller] =
        g_bus_watch_name_on_connection(bus_, caller.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                       &InhibitService::CallerVanished, this, nullptr);
  }
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
  Follow(was_empty);
}

void InhibitService::UnInhibit(const std::string& caller, uint32_t cookie,
                               GDBusMethodInvocation* invocation) {
  if (!inhibits_.Remove(caller, cookie)) {
    g_dbus_method_invocation_return_dbus_error(invocation, kUnknownCookie,
                                               "no inhibit of this caller has that cookie");
    return;
  }
  // A caller with two cookies keeps its watch after the first UnInhibit and loses it with the
  // second: a watch is kept only while its caller holds something.
  if (!inhibits_.Holds(caller)) {
    g_bus_unwatch_name(watched_callers_[caller]);
    watched_callers_.erase(caller);
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
  Follow(false);
}

void InhibitService::CallerVanished(GDBusConnection* bus, const gchar* name, gpointer self) {
  auto* service = static_cast<InhibitService*>(self);
  // Also called when the watch could not be set up because the bus has gone.
  if (bus == nullptr) return;
  const std::string caller = name;
  // Without this return, Follow(false) could report an end for a list that was empty already.
  if (service->inhibits_.RemoveCaller(caller) == 0) return;
  const auto watch = service->watched_callers_.find(caller);
  if (watch != service->watched_callers_.end()) {
    g_bus_unwatch_name(watch->second);
    service->watched_callers_.erase(watch);
  }
  service->Follow(false);
}

// was_empty is the state before the change, so changed_ hears only of the edges. Two inhibits
// taken and given back call it with true at the first, not at all for the two steps between, and
// with false at the last. A caller may pass a plain false only after it has removed something.
void InhibitService::Follow(bool was_empty) {
  if (was_empty && !inhibits_.Empty()) {
    changed_(true);
  } else if (!was_empty && inhibits_.Empty()) {
    changed_(false);
  }
}

}  // namespace quorvel
