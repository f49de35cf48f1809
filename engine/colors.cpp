#include "engine/colors.h"

#include "engine/pacing.h"

namespace quorvel {

void FillSchemeColors(SchemeTable& table) {
  table = {};
}

void ChooseColors(ColorRoles& roles, const SchemeTable&, Pacing& pacing, Surface& surface) {
  roles.Scheme = pacing.RandomInt(kSchemeCount);
  surface.BackColor = roles.BackgroundColor;
}

}  // namespace quorvel
