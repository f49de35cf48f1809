// quorvel-render: draws one maze cycle of the saver headlessly and writes it as a PNG, and
// optionally its layout as JSON. Any bad argument, a surface that cannot hold one cell or a file
// that cannot be written ends with one line on standard error, exit status 2 and no file written.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/headless_render.h"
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

int Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-render: %s\n", message.c_str());
  return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Fail(kUsage);
  std::string error;
  const auto options = ParseRenderOptions(args, error);
  if (!options) return Fail(error + " (" + kUsage + ")");

  auto maze = std::make_unique<HeadlessMaze>();
  RenderHeadless(*options, *maze);
  if (!maze->Result.laid_out) {
    return Fail("a " + std::to_string(options->Width) + " x " + std::to_string(options->Height) +
                " surface cannot hold one cell of " + std::to_string(maze->Grid.CellSize) +
                " pixels after its margin");
  }

  // Both files are written in full under temporary names before either takes its real name.
  StagedFile png(options->OutPath);
  if (!png.Open() || !WritePng(maze->Surface, png.Stream()) || !png.Finish()) {
    return Fail("cannot write " + options->OutPath);
  }
  std::unique_ptr<StagedFile> layout;
  if (!options->LayoutPath.empty()) {
    layout = std::make_unique<StagedFile>(options->LayoutPath);
    const std::string json = LayoutJson(maze->Grid, maze->Colors, maze->Result.algorithm);
    if (!layout->Open() ||
        std::fwrite(json.data(), 1, json.size(), layout->Stream()) != json.size() ||
        !layout->Finish()) {
      return Fail("cannot write " + options->LayoutPath);
    }
  }
  if (!png.Commit()) return Fail("cannot write " + options->OutPath);
  if (layout && !layout->Commit()) {
    // The image alone would be half a result: take it back.
    std::remove(options->OutPath.c_str());
    return Fail("cannot write " + options->LayoutPath);
  }
  return 0;
}
