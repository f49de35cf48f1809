// quorvel-render run as a program: its exit status, its one-line errors and the files it leaves.
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "quorvel_version.h"

namespace {

namespace fs = std::filesystem;

// Expected of every failing run below, whether an argument is malformed or an output path cannot
// be written, so the status alone does not tell the two apart.
constexpr int kBadUse = 2;

// How one run ended; status is the exit code, or -1 if the program did not exit by itself, so a
// crash by signal matches neither 0 nor kBadUse.
struct Outcome {
  int status;
  std::string err;
  std::string out;
};

// Gives each test a fresh folder of its own, so that whatever Files() lists was put there by the
// test or by the program it ran.
class RenderCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/quorvel-render-test.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program through the shell with args pasted in unquoted, so a space or shell character
  // inside a path would split or change the command. Both streams go to files in the test's
  // folder, which therefore exist while the program runs.
  Outcome Render(const std::string& args) {
    const std::string err_file = (dir / "stderr.txt").string();
    const std::string out_file = (dir / "stdout.txt").string();
    const std::string cmd =
        std::string(QUORVEL_RENDER_PATH) + " " + args + " 2>" + err_file + " >" + out_file;
    const int raw = std::system(cmd.c_str());
    // A braced list is evaluated left to right, and both files are read here before the lines
    // below delete them.
    Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(err_file), Read(out_file)};
    // The captured streams must be gone before returning, since the tests compare Files() with
    // exact lists or expect it to be empty.
    fs::remove(err_file);
    fs::remove(out_file);
    return run;
  }
  // A file that cannot be opened reads as an empty string, so a missing file and an empty one look
  // alike to the caller.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The order of a directory listing is unspecified, so a caller that compares more than one name
  // has to sort first.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    return names;
  }
  std::string P(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST_F(RenderCliTest, BadArgumentsExitWithOneLineAndWriteNothing) {
  // Starts with a space so that it can be appended directly to any of the cases.
  const std::string out = " --out " + P("m.png") + " --layout " + P("m.json");
  const std::string ok = "--width 200 --height 150 --seed 1";
  // Most entries depart from a good command line in one way: an option left out, out of range, not
  // a number, given twice or lacking its value. The seed 4294967296 is 2^32, one more than 32
  // unsigned bits hold. The last entry has a good image path and a bad layout path, so the image
  // must not be left behind either.
  const std::vector<std::string> cases = {
      "",
      "--height 150 --seed 1" + out,
      "--width 200 --seed 1" + out,
      "--width 200 --height 150" + out,
      ok,
      "--width 0 --height 150 --seed 1" + out,
      "--width -5 --height 150 --seed 1" + out,
      "--width 20x --height 150 --seed 1" + out,
      "--width 200 --height 150 --seed -1" + out,
      "--width 200 --height 150 --seed 4294967296" + out,
      ok + " --algorithm 4" + out,
      ok + " --min-cell 0" + out,
      ok + " --max-cell abc" + out,
      ok + " --show-backtracks yes" + out,
      ok + " --stage done" + out,
      ok + " --colour red" + out,
      ok + " --width 300" + out,
      ok + out + " --seed",
      "--width 4 --height 4 --seed 1" + out,             // no room for one cell
      ok + " --min-cell 200 --max-cell 200" + out,       // cells larger than the surface
      ok + " --out " + dir.string() + "/missing/m.png",  // a folder that does not exist
      ok + " --out " + P("m.png") + " --layout " + dir.string() + "/missing/m.json",
  };
  for (const std::string& args : cases) {
    const Outcome run = Render(args);
    EXPECT_EQ(run.status, kBadUse) << args;
    // Has to come before the newline check: for an empty string find gives npos and size() - 1
    // wraps to the same value, so the comparison would hold.
    ASSERT_FALSE(run.err.empty()) << args;
    // The first newline being the last character means exactly one line, and a finished one.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << ": " << run.err;
    EXPECT_TRUE(Files().empty()) << args;
  }
}

TEST_F(RenderCliTest, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
  for (const char* args : {"--help", "-h"}) {
    const Outcome run = Render(args);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_TRUE(run.err.empty()) << args << ": " << run.err;
    EXPECT_TRUE(run.out.starts_with("Usage: quorvel-render")) << args;
    EXPECT_NE(run.out.find("--version"), std::string::npos) << args;
  }
  const Outcome version = Render("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.err.empty()) << version.err;
  // Compares the whole output, so an extra line or a missing newline fails; the literals join at
  // compile time, which needs the version macro to be a string literal.
  EXPECT_EQ(version.out, "quorvel-render " QUORVEL_VERSION_TEXT "\n");
  EXPECT_TRUE(Files().empty());
}

TEST_F(RenderCliTest, AFailedRunLeavesAnEarlierImageAsItWas) {
  { std::ofstream(P("m.png")) << "earlier"; }
  // The image path is writable and only the layout fails, so this passes only if the image is not
  // replaced for good before the layout's fate is known.
  const Outcome run = Render("--width 200 --height 150 --seed 1 --out " + P("m.png") +
                             " --layout " + dir.string() + "/missing/m.json");
  EXPECT_EQ(run.status, kBadUse);
  EXPECT_EQ(Read(P("m.png")), "earlier");
  // The exact list also rules out a leftover temporary file beside the image.
  EXPECT_EQ(Files(), std::vector<std::string>{"m.png"});
}

// What may stand at --out or --layout besides a regular file: each is refused with one line
// before anything is written, stays as it was, and an earlier image beside it keeps its contents.
TEST_F(RenderCliTest, RefusesToReplaceAnythingButARegularFile) {
  // One kind of obstacle: make puts it at the given path, and type is what the path must still be
  // after the run. make returns void because the ASSERT macros can only be used in such functions.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    fs::file_type type;
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       fs::file_type::fifo},
      {"link to a file",
       [](const fs::path& p) {
         // The linked file lies beside the link and is named relatively, which resolves against
         // the link's own folder.
         std::ofstream(p.string() + ".real") << "linked";
         fs::create_symlink(p.filename().string() + ".real", p);
       },
       fs::file_type::symlink},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
      // A node of the same device as /dev/full; only root may make one.
      {"device node",
       [](const fs::path& p) {
         if (::geteuid() != 0) GTEST_SKIP() << "making a device node takes root";
         ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
       },
       fs::file_type::character},
  };
  const std::string ok = "--width 200 --height 150 --seed 1";
  for (const Case& c : cases) {
    for (const bool at_layout : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (at_layout ? " at --layout" : " at --out"));
      // Clears the previous pass's obstacle, so each kind is tried at each option in an empty
      // folder.
      fs::remove_all(dir);
      fs::create_directory(dir);
      const fs::path odd = dir / (at_layout ? "m.json" : "m.png");
      c.make(odd);
      if (at_layout) std::ofstream(P("m.png")) << "earlier";
      // Taken after the obstacle and the earlier image are in place, so any name added or lost by
      // the run shows up in the comparison at the end.
      std::vector<std::string> before = Files();
      std::sort(before.begin(), before.end());

      const Outcome run = Render(ok + " --out " + P("m.png") + " --layout " + P("m.json"));
      EXPECT_EQ(run.status, kBadUse);
      // An empty err would satisfy this through the same wrap to npos, but the next check fails on
      // it because it needs the refused path in the message.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
      EXPECT_NE(run.err.find(odd.string()), std::string::npos) << run.err;
      // symlink_status does not follow links, so a link replaced by a regular file is noticed.
      EXPECT_EQ(fs::symlink_status(odd).type(), c.type);
      if (at_layout) {
        EXPECT_EQ(Read(P("m.png")), "earlier");
      }
      if (c.type == fs::file_type::symlink) {
        // Reads through the link, which shows that the file behind it was not written to either.
        EXPECT_EQ(Read(odd), "linked");
      }
      std::vector<std::string> after = Files();
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(RenderCliTest, TheSameArgumentsGiveTheSameFiles) {
  for (const char* stage : {"grid", "generated", "solved"}) {
    std::string first_png;
    std::string first_json;
    // The first run records both files and the second, writing over them, must match byte for
    // byte; this also covers replacing an existing regular file.
    for (int run = 0; run < 2; ++run) {
      const std::string args = std::string("--width 320 --height 200 --seed 99 --algorithm 0 ") +
                               "--show-backtracks false --stage " + stage + " --out " + P("m.png") +
                               " --layout " + P("m.json");
      ASSERT_EQ(Render(args).status, 0) << stage;
      if (run == 0) {
        first_png = Read(P("m.png"));
        first_json = Read(P("m.json"));
      } else {
        EXPECT_EQ(Read(P("m.png")), first_png) << stage;
        EXPECT_EQ(Read(P("m.json")), first_json) << stage;
      }
    }
    EXPECT_EQ(Files().size(), 2U) << "no temporary file stays behind";
  }
}

TEST_F(RenderCliTest, WritesAnRgbImageOfTheSurfaceAndTheLayoutOfTheMaze) {
  ASSERT_EQ(Render("--width 300 --height 200 --seed 5 --algorithm 2 --min-cell 10 --max-cell 10 "
                   "--out " +
                   P("m.png") + " --layout " + P("m.json"))
                .status,
            0);
  png_image image{};
  // libpng's simplified reader refuses a structure whose version is not set, and expects the rest
  // to be zeroed as above.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, P("m.png").c_str()), 0);
  EXPECT_EQ(image.width, 300U);
  EXPECT_EQ(image.height, 200U);
  // Filled in from the file's header, so it describes the stored image: colour, without alpha,
  // palette or 16-bit channels.
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  // Only the header was read; without a finishing read, this call is what releases the reader's
  // state.
  png_image_free(&image);

  const std::string json = Read(P("m.json"));
  // Equal smallest and largest cell sizes leave 10 as the only choice, so that value can be
  // checked exactly; fields listed without a value are only checked for presence.
  for (const char* field :
       {"\"OriginX\"", "\"OriginY\"", "\"Rows\"", "\"Cols\"", "\"PathInset\": 3",
        "\"PathWidth\": 3", "\"StartRow\"", "\"StartCol\"", "\"EndRow\"", "\"EndCol\"",
        "\"Scheme\"", "\"CellSize\": 10", "\"Algorithm\": 2", "\"Cells\": ["}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
  }
  // One array of words per row.
  const auto rows_at = json.find("\"Rows\": ");
  // The searched text is 8 characters long, so this starts at the number, and stoi stops at the
  // first character that is not a digit.
  const int rows = std::stoi(json.substr(rows_at + 8));
  const auto cells = json.substr(json.find("\"Cells\""));
  // The extra one is the bracket that opens Cells itself: 20 rows give 21. The count runs to the
  // end of the text, so an array written after Cells would upset it.
  EXPECT_EQ(std::count(cells.begin(), cells.end(), '['), rows + 1);
}

}  // namespace
