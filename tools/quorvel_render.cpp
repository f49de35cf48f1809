// quorvel-render: draws one maze cycle of the saver headlessly and writes it as a PNG, and
// optionally its layout as JSON. Any bad argument, a surface that cannot hold one cell or a file
// that cannot be written ends with one line on standard error (with the system's reason for a
// failed write), exit status 2 and no file written or replaced. Only a regular file, or none, at
// either path is ever replaced.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quorvel_version.h"
#include "settings/printable_text.h"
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

Each option is given once, its value after it or after '=' (--seed 7, --seed=7); --out and
--layout name two different files. Any bad argument, a surface that cannot hold one cell or a
file that cannot be written ends with one line on standard error (with the system's reason for a
failed write), exit status 2 and no file written. Only a regular file at --out or --layout is
replaced; a folder, link, FIFO or device there is refused.
)";

int Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-render: %s\n", message.c_str());
  return kFailure;
}

// The path as the message shows it: printable, and only in part when it is long.
int CannotWrite(const std::string& path, const std::string& reason) {
  return Fail("cannot write " + quorvel::EchoedText(path) + ": " + reason);
}

// Why the write that just failed failed, in the system's words (a full disk, a file too large).
std::string WriteFailure() {
  return errno != 0 ? std::strerror(errno) : "a write error";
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
  errno = 0;
  if (!WritePng(maze->Surface, png.Stream()) || !png.Finish()) {
    return CannotWrite(options->OutPath, WriteFailure());
  }
  if (layout) {
    const std::string json = LayoutJson(maze->Grid, maze->Colors, maze->Result.algorithm);
    errno = 0;
    if (std::fwrite(json.data(), 1, json.size(), layout->Stream()) != json.size() ||
        !layout->Finish()) {
      return CannotWrite(options->LayoutPath, WriteFailure());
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
