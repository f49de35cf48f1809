// The command line of quorvel-render: what to render and where to write it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/headless_render.h"

namespace quorvel {

// The maze to draw, and the files to write it to.
struct RenderOptions : HeadlessOptions {
  std::string OutPath;
  std::string LayoutPath;  // empty: no layout file
};

// Parses the arguments after the program name, each option followed by its value or joined to it
// by '=' (--seed 7, --seed=7). On a bad, repeated, unknown or missing argument, or an --out and a
// --layout that name one file, it returns nothing and sets error to one line saying what was
// wrong, repeating an argument only in part (EchoedText).
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

}  // namespace quorvel
