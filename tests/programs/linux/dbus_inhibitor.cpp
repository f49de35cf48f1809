// quorvel-test-inhibitor inhibit | own: a session-bus client as a video player is one.
// `inhibit` calls org.freedesktop.ScreenSaver.Inhibit at /org/freedesktop/ScreenSaver, prints
// the cookie, and stays on the bus: SIGUSR1 gives the cookie back with UnInhibit (printing
// "released"), SIGTERM ends it without giving it back. `own` takes the name
// org.freedesktop.ScreenSaver itself, as a desktop's own saver does, prints "owned" and stays.
#include <gio/gio.h>
#include <glib-unix.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kUsageStatus = 2;
constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

struct Inhibitor {
  GDBusConnection* bus = nullptr;
  guint32 cookie = 0;
};

gboolean Release(gpointer data) {
  auto* inhibitor = static_cast<Inhibitor*>(data);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(inhibitor->bus, kName, kPath, kName, "UnInhibit",
                                                g_variant_new("(u)", inhibitor->cookie), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "UnInhibit failed: %s\n", error->message);
    std::exit(EXIT_FAILURE);
  }
  g_variant_unref(reply);
  std::puts("released");
  std::fflush(stdout);
  return G_SOURCE_CONTINUE;
}

gboolean Quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

void Owned(GDBusConnection*, const gchar*, gpointer) {
  std::puts("owned");
  std::fflush(stdout);
}

void NotOwned(GDBusConnection*, const gchar*, gpointer) {
  std::fputs("the name has another owner\n", stderr);
  std::exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  const bool inhibit = argc == 2 && std::strcmp(argv[1], "inhibit") == 0;
  const bool own = argc == 2 && std::strcmp(argv[1], "own") == 0;
  if (!inhibit && !own) {
    std::fputs("usage: quorvel-test-inhibitor inhibit | own\n", stderr);
    return kUsageStatus;
  }
  GError* error = nullptr;
  Inhibitor inhibitor;
  inhibitor.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (inhibitor.bus == nullptr) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return EXIT_FAILURE;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  if (own) {
    g_bus_own_name_on_connection(inhibitor.bus, kName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, Owned,
                                 NotOwned, nullptr, nullptr);
  } else {
    GVariant* reply = g_dbus_connection_call_sync(
        inhibitor.bus, kName, kPath, kName, "Inhibit", g_variant_new("(ss)", "test", "a test"),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply == nullptr) {
      std::fprintf(stderr, "Inhibit failed: %s\n", error->message);
      return EXIT_FAILURE;
    }
    g_variant_get(reply, "(u)", &inhibitor.cookie);
    g_variant_unref(reply);
    std::printf("%u\n", inhibitor.cookie);
    std::fflush(stdout);
    g_unix_signal_add(SIGUSR1, Release, &inhibitor);
  }
  g_unix_signal_add(SIGTERM, Quit, loop);
  g_main_loop_run(loop);
  // Ends without UnInhibit: the watcher must notice that the caller left the bus.
  return EXIT_SUCCESS;
}
