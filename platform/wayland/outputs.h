// The compositor's outputs as the saver follows them: each one's place in the logical space (from
// xdg-output where the compositor has it, else from wl_output's position, mode and scale), and
// which of them came, changed or went since the backend last looked.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wayland/output_layout.h"

struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace quorvel {

class Outputs;

class Output {
 public:
  Output(Outputs& owner, uint32_t name, uint32_t version, wl_output* output);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  wl_output* Proxy() const { return output_; }
  uint32_t Name() const { return name_; }
  // Asks for the output's logical place, once.
  void Watch(zxdg_output_manager_v1* manager);
  // An output whose description is not complete yet takes no place (an empty part).
  OutputPlace Place() const;
  // What a saver part showing this output is started for: its logical rectangle and scale, then
  // its name (its global and position when the compositor names none). A change of mode,
  // position or scale makes another string; empty while the description is incomplete.
  std::string Part() const;
  // The part's name for the output alone (see OutputKeyOfPart).
  std::string Key() const;

  // The protocol's callbacks; public only so that the listener tables can reach them.
  struct Described {
    bool done = false;  // wl_output's description is complete
    int32_t x = 0, y = 0, mode_width = 0, mode_height = 0, scale = 1;
    bool logical_known = false;  // xdg-output's
    int32_t logical_x = 0, logical_y = 0, logical_width = 0, logical_height = 0;
    std::string name;  // the compositor's name for it ("DP-1"), if it gives one
  };
  Described& Description() { return described_; }
  void Done();
  bool removed = false;  // its global is gone

 private:
  Outputs& owner_;
  uint32_t name_;
  uint32_t version_;
  wl_output* output_;
  zxdg_output_v1* xdg_ = nullptr;
  Described described_;
};

// The output's name within a Part string: the same output while its rectangle changes.
std::string_view OutputKeyOfPart(std::string_view part);

class Outputs {
 public:
  void Add(uint32_t name, uint32_t version, wl_output* output);
  void Removed(uint32_t name);
  // Asks every output for its logical place, and each one announced from now on at once.
  void Watch(zxdg_output_manager_v1* manager);

  const std::vector<std::unique_ptr<Output>>& All() const { return outputs_; }
  std::vector<OutputPlace> Places() const;
  // Something came, went or changed since the last TakeChanged.
  bool TakeChanged() { return std::exchange(changed_, false); }
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }
  // The outputs whose globals are gone, no longer among All.
  std::vector<std::unique_ptr<Output>> TakeRemoved();

 private:
  std::vector<std::unique_ptr<Output>> outputs_;
  zxdg_output_manager_v1* manager_ = nullptr;
  bool changed_ = false;
};

}  // namespace quorvel
