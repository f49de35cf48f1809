/*
 * Gathers each output's events into its Described record and derives from that its place, key and
 * part string. The listeners store values as they arrive, and a done event marks the owning
 * Outputs changed, which a caller polls through TakeChanged. Place decides whether the record is
 * complete; Key and Part build on it and are empty until it has an area. A global that goes is
 * first only flagged, and its Output lives on until TakeRemoved hands it over.
 */
#include "platform/wayland/outputs.h"

#include <algorithm>

#include "xdg-output-client.h"

namespace quorvel {
namespace {

// wl_output sends done from version 2 on; Place would wait forever for it on a version 1 output.
constexpr uint32_t kOutputDoneSince = 2;

Output::Described& Of(void* data) {
  return static_cast<Output*>(data)->Description();
}

constexpr wl_output_listener kOutputListener = {
    .geometry =
        [](void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
           const char*, int32_t) {
          Of(data).x = x;
          Of(data).y = y;
        },
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
          // A compositor may also list modes that are not in use; those must not overwrite the
          // current size.
          if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
          Of(data).mode_width = width;
          Of(data).mode_height = height;
        },
    .done =
        [](void* data, wl_output*) {
          Of(data).done = true;
          static_cast<Output*>(data)->Done();
        },
    .scale = [](void* data, wl_output*, int32_t factor) { Of(data).scale = factor; },
    .name = [](void* data, wl_output*, const char* name) { Of(data).name = name; },
    .description = [](void*, wl_output*, const char*) {},
};

constexpr zxdg_output_v1_listener kXdgOutputListener = {
    .logical_position =
        [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
          Of(data).logical_known = true;
          Of(data).logical_x = x;
          Of(data).logical_y = y;
        },
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
          Of(data).logical_known = true;
          Of(data).logical_width = width;
          Of(data).logical_height = height;
        },
    .done = [](void* data, zxdg_output_v1*) { static_cast<Output*>(data)->Done(); },
    .name =
        [](void* data, zxdg_output_v1*, const char* name) {
          // wl_output's own name, where it has one, is the same; this one serves older outputs.
          if (Of(data).name.empty()) Of(data).name = name;
        },
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

}  // namespace

Output::Output(Outputs& owner, uint32_t name, uint32_t version, wl_output* output)
    : owner_(owner), name_(name), version_(version), output_(output) {
  // The listener keeps this pointer, so an Output must stay at one address; Outputs holds each in
  // a unique_ptr, and a growing vector moves only the pointers.
  wl_output_add_listener(output_, &kOutputListener, this);
}

Output::~Output() {
  if (xdg_ != nullptr) zxdg_output_v1_destroy(xdg_);
  wl_output_destroy(output_);
}

void Output::Watch(zxdg_output_manager_v1* manager) {
  if (manager == nullptr || xdg_ != nullptr) return;
  xdg_ = zxdg_output_manager_v1_get_xdg_output(manager, output_);
  zxdg_output_v1_add_listener(xdg_, &kXdgOutputListener, this);
}

void Output::Done() {
  owner_.MarkChanged();
}

OutputPlace Output::Place() const {
  const Described& d = described_;
  // An xdg-output that was asked for must have answered too, or the place would jump from the
  // wl_output fallback to the logical one.
  const bool ready =
      (d.done || version_ < kOutputDoneSince) && (xdg_ == nullptr || d.logical_known);
  if (!ready) return {0, 0, 0, 0, 1};
  const int s = std::max(d.scale, 1);
  if (d.logical_known) return {d.logical_x, d.logical_y, d.logical_width, d.logical_height, s};
  // A mode is in device pixels: 3840x2160 at scale 2 becomes 1920x1080 logical.
  return {d.x, d.y, d.mode_width / s, d.mode_height / s, s};
}

std::string Output::Key() const {
  const OutputPlace p = Place();
  if (p.width <= 0 || p.height <= 0) return {};
  if (!described_.name.empty()) return described_.name;
  return "output-" + std::to_string(name_) + "@" + std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string Output::Part() const {
  const std::string key = Key();
  if (key.empty()) return {};
  const OutputPlace p = Place();
  // Gives for example "1920x1080+0+0*1 DP-1"; the part before the first space holds no space
  // itself, which OutputKeyOfPart relies on.
  return std::to_string(p.width) + "x" + std::to_string(p.height) + "+" + std::to_string(p.x) +
         "+" + std::to_string(p.y) + "*" + std::to_string(p.scale) + " " + key;
}

std::string_view OutputKeyOfPart(std::string_view part) {
  // The result points into the caller's string and is valid only as long as that is; without a
  // space it is empty.
  const std::size_t space = part.find(' ');
  return space == std::string_view::npos ? std::string_view{} : part.substr(space + 1);
}

void Outputs::Add(uint32_t name, uint32_t version, wl_output* output) {
  outputs_.push_back(std::make_unique<Output>(*this, name, version, output));
  // Outputs announced before the manager is known get their xdg-output later, from Outputs::Watch.
  if (manager_ != nullptr) outputs_.back()->Watch(manager_);
  changed_ = true;
}

void Outputs::Removed(uint32_t name) {
  for (auto& o : outputs_) {
    if (o->Name() != name) continue;
    o->removed = true;
    changed_ = true;
  }
}

void Outputs::Watch(zxdg_output_manager_v1* manager) {
  manager_ = manager;
  for (auto& o : outputs_) o->Watch(manager);
}

std::vector<OutputPlace> Outputs::Places() const {
  std::vector<OutputPlace> places;
  for (const auto& o : outputs_) places.push_back(o->Place());
  return places;
}

std::vector<std::unique_ptr<Output>> Outputs::TakeRemoved() {
  std::vector<std::unique_ptr<Output>> removed;
  for (auto it = outputs_.begin(); it != outputs_.end();) {
    if (!(*it)->removed) {
      ++it;
      continue;
    }
    removed.push_back(std::move(*it));
    // erase returns the element after the gap, so the iterator must not be advanced as well.
    it = outputs_.erase(it);
  }
  return removed;
}

}  // namespace quorvel
