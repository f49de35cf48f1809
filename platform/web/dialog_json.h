// The options panel and the about box described as JSON for the page, which builds one element
// per control in the models' own order (also the tab order) and refreshes them from the state.
#pragma once

#include <string>

#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"

namespace quorvel {

// {"caption", "controls": [{"name", "kind", "frame", "cancel", "text", "enabled", "checked",
//  "selected", "value", "min", "max", "step", "page"}, ...]}
std::string OptionsJson(const frmOptions& dialog);
// {"caption", "texts": {"lblTitle": ..., ...}}
std::string AboutJson(const frmAbout& about);

}  // namespace quorvel
