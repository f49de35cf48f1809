#include "platform/wayland/output_list.h"

#include "platform/wayland/connection.h"
#include "platform/wayland/outputs.h"

namespace quorvel {
namespace {

class OutputLister final : public GlobalListener {
 public:
  void OutputAnnounced(uint32_t name, uint32_t version, wl_output* output) override {
    outputs.Add(name, version, output);
  }
  // The seat is the backend's; the connection's end destroys it with everything else.
  void SeatAnnounced(wl_seat*) override {}
  void GlobalRemoved(uint32_t name) override { outputs.Removed(name); }

  Outputs outputs;
};

}  // namespace

std::vector<std::string> ListOutputParts(wl_display* display) {
  OutputLister lister;
  std::vector<std::string> parts;
  {
    Connection connection(display);
    connection.Start(lister);
    lister.outputs.Watch(connection.Bound().output_manager);
    // The outputs' own events, then those of their xdg-output objects.
    connection.Roundtrip();
    connection.Roundtrip();
    for (const auto& o : lister.outputs.All()) {
      std::string part = o->Part();
      if (!o->removed && !part.empty()) parts.push_back(std::move(part));
    }
    // The outputs' proxies go before the display they live on.
    lister.outputs = Outputs();
  }
  return parts;
}

}  // namespace quorvel
