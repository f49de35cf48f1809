// The module's entry points, called by web/quorvel.js. One instance of the module runs one
// program (the preview, the saver or the options panel); the page makes a new instance for each.
// quorvel_run and quorvel_resume_restart run the program; the other exports are only called while
// it waits in the browser, never from inside it.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/web/browser.h"
#include "platform/web/local_storage_store.h"
#include "platform/web/rgba.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_dialog_views.h"
#include "shell/backend_host.h"
#include "shell/headless_render.h"
#include "shell/program.h"

#define QUORVEL_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace quorvel {
namespace {

// Everything one program owns, in the order it is made.
struct WebSession {
  WebSession(std::string command_line, ClientSize client, ClientSize page)
      : backend(browser, client, page),
        host(backend, dialogs, std::move(command_line), 0),
        program(host, store, settings) {}
  // Each action goes to whom it concerns, the saver window or the dialogs, in the order it came.
  void Record(WebAction action) {
    if (IsSaverWindowAction(action.kind)) {
      backend.Record(action.kind);
    } else {
      dialogs.Record(std::move(action));
    }
  }
  SaverSettings settings;
  LocalStorageStore store;
  PageBrowser browser;
  WebBackend backend;
  WebDialogViews dialogs;
  BackendHost host;
  Program program;
};

}  // namespace
}  // namespace quorvel

using quorvel::ClientSize;
using quorvel::WebSession;

QUORVEL_EXPORT(quorvel_alloc) void* quorvel_alloc(std::size_t bytes) {
  return std::malloc(bytes);
}

QUORVEL_EXPORT(quorvel_free) void quorvel_free(void* block) {
  std::free(block);
}

// command_line as "/s", "/p 1" or "/c"; client: the saver's canvas; page: a preview's element.
QUORVEL_EXPORT(quorvel_create)
WebSession* quorvel_create(const char* command_line, int32_t length, int32_t client_width,
                           int32_t client_height, int32_t page_width, int32_t page_height) {
  return new WebSession(std::string(command_line, static_cast<std::size_t>(length)),
                        ClientSize{client_width, client_height},
                        ClientSize{page_width, page_height});
}

// Runs the program: Main, then its event loop. Returns only when the program set up no window;
// otherwise it ends in EndProgram, which unwinds for good.
QUORVEL_EXPORT(quorvel_run) int32_t quorvel_run(WebSession* session) {
  return session->program.Run();
}

// After a restart unwound the call stack: the saver window's new cycle, from where RunCycle's
// catch would have gone on. Like quorvel_run it never returns.
QUORVEL_EXPORT(quorvel_resume_restart) void quorvel_resume_restart(WebSession* session) {
  session->program.SaverWindow()->ResumeAfterRestart();
}

QUORVEL_EXPORT(quorvel_destroy) void quorvel_destroy(WebSession* session) {
  delete session;
}

QUORVEL_EXPORT(quorvel_record)
void quorvel_record(WebSession* session, int32_t kind, int32_t control, int32_t value) {
  session->Record(
      quorvel::WebAction{static_cast<quorvel::WebActionKind>(kind), control, value, std::string()});
}

QUORVEL_EXPORT(quorvel_record_text)
void quorvel_record_text(WebSession* session, int32_t kind, int32_t control, const char* text,
                         int32_t length) {
  session->Record(quorvel::WebAction{static_cast<quorvel::WebActionKind>(kind), control, 0,
                                     std::string(text, static_cast<std::size_t>(length))});
}

// The saver window's element now measures width x height canvas pixels.
QUORVEL_EXPORT(quorvel_resize)
void quorvel_resize(WebSession* session, int32_t width, int32_t height) {
  session->backend.Resize(ClientSize{width, height});
}

QUORVEL_EXPORT(quorvel_pumps) double quorvel_pumps(WebSession* session) {
  return session->backend.Pumps();
}

// The solved maze of one seeded cycle at width x height, drawn by quorvel-render's own code with
// its defaults, as RGBA pixels the caller frees; null when the size holds no cell or a side is
// outside 1 to quorvel-render's largest, or the pixels cannot be had.
QUORVEL_EXPORT(quorvel_render_seeded)
uint8_t* quorvel_render_seeded(int32_t width, int32_t height, uint32_t seed, int32_t algorithm) {
  const auto fits = [](int32_t side) { return side >= 1 && side <= quorvel::kLargestRenderSide; };
  if (!fits(width) || !fits(height) || algorithm < 0 || algorithm > 3) return nullptr;
  quorvel::HeadlessOptions options;
  options.Width = width;
  options.Height = height;
  options.Seed = seed;
  options.Algorithm = static_cast<int16_t>(algorithm);
  auto maze = std::make_unique<quorvel::HeadlessMaze>();
  quorvel::RenderHeadless(options, *maze);
  if (!maze->Result.laid_out) return nullptr;
  const quorvel::RasterSurface& surface = maze->Surface;
  auto* rgba = static_cast<uint8_t*>(std::malloc(surface.Pixels().size() * quorvel::kRgbaBytes));
  if (rgba == nullptr) return nullptr;
  quorvel::ToRgba(surface, quorvel::PixelRect{0, 0, surface.Width(), surface.Height()}, rgba);
  return rgba;
}
