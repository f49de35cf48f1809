// quorvel-render: draws one maze cycle of the saver headlessly and writes it as a PNG, and
// optionally its layout as JSON. Any bad argument, a surface that cannot hold one cell or a file
// that cannot be written ends with one line on standard error, exit status 2 and no file written
// or replaced. Only a regular file, or none, at either path is ever replaced.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "quorvel_version.h"
#include "shell/headless_render.h"
#include "tools/layout_json.h"
#include "tools/png_writer.h"
#include "tools/render_options.h"
#include "tools/staged_file.h"

namespace {

constexpr int kFailure = 2;
constexpr char kUsage[] =
    "usage: quorvel-render --width W --height H --seed S [--algorithm 0..3] [--min-cell N] "
    "[--max-cell N] [--show-backtracks true|false] [--stage grid|generated|solved] "
    "--out FILE.png [--layout FILE.json]";

constexpr char kHelp[] =
    R"(Usage: quorvel-render --width W --height H --seed S --out FILE.png [OPTION]...
Draws one maze cycle of the Quorvel saver, with the saver's own code and no delays, and writes
the surface as a PNG.

  --width W, --height H        the surface in pixels, 1 to 8192
  --seed S                     the random seed, 0 to 4294967295: the same seed, the same maze
  --algorithm 0..3             0 random (the default), 1 depth-first, 2 Prim, 3 Kruskal
  --min-cell N, --max-cell N   each maze's cell side is drawn from min-cell to max-cell - 1,
                               or is min-cell when max-cell is not larger (defaults 2 and 40)
  --show-backtracks true|false draw the solve's dead ends (default true)
  --stage grid|generated|solved
                               stop after the grid, the generation or the solve (default)
  --out FILE.png               the image to write
  --layout FILE.json           also write the grid, corners and colours as JSON
  -h, --help                   print this text and exit
  --version                    print the version and exit

Each option is given once. Any bad argument, a surface that cannot hold one cell or a file that
cannot be written ends with one line on standard error, exit status 2 and no file written. Only
a regular file at --out or --layout is replaced; a folder, link, FIFO or device there is refused.
)";

int Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-render: %s\n", message.c_str());
  return kFailure;
}

int CannotWrite(const std::string& path, const std::string& reason) {
  return Fail("cannot write " + path + ": " + reason);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::puts("quorvel-render " QUORVEL_VERSION_TEXT);
    return 0;
  }
  if (args.empty()) return Fail(kUsage);
  std::string error;
  const auto options = ParseRenderOptions(args, error);
  if (!options) return Fail(error + " (" + kUsage + ")");

  // Both targets are checked, and their temporary files made, before anything is drawn.
  StagedFile png(options->OutPath);
  if (auto problem = png.Open()) return CannotWrite(options->OutPath, *problem);
  std::unique_ptr<StagedFile> layout;
  if (!options->LayoutPath.empty()) {
    layout = std::make_unique<StagedFile>(options->LayoutPath);
    if (auto problem = layout->Open()) return CannotWrite(options->LayoutPath, *problem);
  }

  auto maze = std::make_unique<HeadlessMaze>();
  RenderHeadless(*options, *maze);
  if (!maze->Result.laid_out) {
    return Fail("a " + std::to_string(options->Width) + " x " + std::to_string(options->Height) +
                " surface cannot hold one cell of " + std::to_string(maze->Grid.CellSize) +
                " pixels after its margin");
  }

  // Both files are written in full under their temporary names before either takes its real one.
  if (!WritePng(maze->Surface, png.Stream()) || !png.Finish()) {
    return Fail("cannot write " + options->OutPath);
  }
  if (layout) {
    const std::string json = LayoutJson(maze->Grid, maze->Colors, maze->Result.algorithm);
    if (std::fwrite(json.data(), 1, json.size(), layout->Stream()) != json.size() ||
        !layout->Finish()) {
      return Fail("cannot write " + options->LayoutPath);
    }
  }
  if (auto problem = png.Commit(layout != nullptr)) {
    return CannotWrite(options->OutPath, *problem);
  }
  if (layout) {
    if (auto problem = layout->Commit(false)) {
      // The image alone would be half a result: the earlier image, or none, comes back.
      png.Revert();
      return CannotWrite(options->LayoutPath, *problem);
    }
  }
  return 0;
}
