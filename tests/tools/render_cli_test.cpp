// quorvel-render run as a program: its exit status, its one-line errors and the files it leaves.
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "quorvel_version.h"

namespace {

namespace fs = std::filesystem;

// The exit status the tests below expect from every run that is turned down, whether an argument
// is wrong, a target may not be replaced or the system refuses a write.
constexpr int kBadUse = 2;

// What one run left behind: its exit status, or -1 if the shell did not exit normally, and the
// whole text of both output streams.
struct Outcome {
  int status;
  std::string err;
  std::string out;
};

// Gives each test a fresh folder of its own, so whatever Files() lists there was put there by the
// test itself or by the program it ran.
class RenderCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the six
    // X's.
    char name[] = "/tmp/quorvel-render-test.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with `args` through the shell, after the shell commands in `setup`.
  Outcome Render(const std::string& args, const std::string& setup = "") {
    // The captured streams go into the test's folder too. They are removed again before Render
    // returns, or every check on Files() would count them.
    const std::string err_file = (dir / "stderr.txt").string();
    const std::string out_file = (dir / "stdout.txt").string();
    // The text is joined as it stands: `setup` must end with its own separator, and an argument
    // that holds blanks or special characters must bring its own shell quotes. The redirections
    // belong to the program alone, not to the commands in `setup`.
    const std::string cmd =
        setup + std::string(QUORVEL_RENDER_PATH) + " " + args + " 2>" + err_file + " >" + out_file;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. Both files
    // are read here, before they are removed below.
    Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(err_file), Read(out_file)};
    fs::remove(err_file);
    fs::remove(out_file);
    return run;
  }
  // A file that cannot be opened reads as empty text, just like an empty one, so a comparison of
  // two files means something only once the run's status has been checked.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Names only, without the contents of subfolders, and in no particular order: a test that
  // expects several names sorts them first.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    return names;
  }
  std::string P(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST_F(RenderCliTest, BadArgumentsExitWithOneLineAndWriteNothing) {
  const std::string out = " --out " + P("m.png") + " --layout " + P("m.json");
  const std::string ok = "--width 200 --height 150 --seed 1";
  // Each case spoils one thing in an otherwise good command line, apart from the empty one. `ok`
  // alone fails for want of --out, 4294967296 is 2^32 and so one more than 32 bits hold, and the
  // last case has a good --out, so it also shows that no image is left when only the layout fails.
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
    // Has to come before the line check: for an empty text find gives npos, and size() - 1 wraps
    // round to the same value, so the two would compare equal.
    ASSERT_FALSE(run.err.empty()) << args;
    // The first line break is also the last character, so the error is exactly one finished line.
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
  // The literals are joined at compile time, so the version macro must itself be a string literal.
  EXPECT_EQ(version.out, "quorvel-render " QUORVEL_VERSION_TEXT "\n");
  EXPECT_TRUE(Files().empty());
}

TEST_F(RenderCliTest, AFailedRunLeavesAnEarlierImageAsItWas) {
  { std::ofstream(P("m.png")) << "earlier"; }
  // The image could be written and only the layout's folder is missing, so the run must find that
  // out before it replaces the image, or else put the old one back.
  const Outcome run = Render("--width 200 --height 150 --seed 1 --out " + P("m.png") +
                             " --layout " + dir.string() + "/missing/m.json");
  EXPECT_EQ(run.status, kBadUse);
  EXPECT_EQ(Read(P("m.png")), "earlier");
  // Also shows that no temporary file stays beside the image.
  EXPECT_EQ(Files(), std::vector<std::string>{"m.png"});
}

// What may stand at --out or --layout besides a regular file: each is refused with one line
// before anything is written, stays as it was, and an earlier image beside it keeps its contents.
TEST_F(RenderCliTest, RefusesToReplaceAnythingButARegularFile) {
  // One kind of thing to put at the target: `make` creates it at the given path, and `type` is
  // what must still be found there after the run.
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
         std::ofstream(p.string() + ".real") << "linked";
         // A relative link is resolved from the folder it lies in, so the bare file name is
         // enough.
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
      // Each round starts from an empty folder, since the thing made in the round before may still
      // hold the name.
      fs::remove_all(dir);
      fs::create_directory(dir);
      const fs::path odd = dir / (at_layout ? "m.json" : "m.png");
      c.make(odd);
      if (at_layout) std::ofstream(P("m.png")) << "earlier";
      std::vector<std::string> before = Files();
      std::sort(before.begin(), before.end());

      const Outcome run = Render(ok + " --out " + P("m.png") + " --layout " + P("m.json"));
      EXPECT_EQ(run.status, kBadUse);
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
      EXPECT_NE(run.err.find(odd.string()), std::string::npos) << run.err;
      // symlink_status looks at the link itself; status would follow it and report a regular file.
      EXPECT_EQ(fs::symlink_status(odd).type(), c.type);
      if (at_layout) {
        EXPECT_EQ(Read(P("m.png")), "earlier");
      }
      if (c.type == fs::file_type::symlink) {
        // Read follows the link, so this checks that the file behind it was not written through.
        EXPECT_EQ(Read(odd), "linked");
      }
      std::vector<std::string> after = Files();
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, before);
    }
  }
}

// --out and --layout that name one file, however spelled: the layout would replace the image.
// Refused before anything is written, and an earlier image stays as it was.
TEST_F(RenderCliTest, OutAndLayoutNamingOneFileAreRefused) {
  fs::create_directory(dir / "sub");
  // A link back to the folder itself, so here/m.png reaches the same m.png by a path whose text
  // differs even after dots and doubled slashes are tidied away.
  fs::create_directory_symlink(dir, dir / "here");
  const std::string ok = "--width 200 --height 150 --seed 1";
  const std::string m = P("m.png");
  for (const std::string& layout : {m, dir.string() + "/./m.png", dir.string() + "/sub/../m.png",
                                    dir.string() + "/here/m.png", dir.string() + "//m.png"}) {
    { std::ofstream(m) << "earlier"; }
    const Outcome run = Render(ok + " --out " + m + " --layout " + layout);
    EXPECT_EQ(run.status, kBadUse) << layout;
    EXPECT_NE(run.err.find("--out and --layout name the same file"), std::string::npos)
        << layout << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(Read(m), "earlier") << layout;
    std::vector<std::string> files = Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"here", "m.png", "sub"})) << layout;
  }
  // A file of the same name in another folder is another file.
  ASSERT_EQ(Render(ok + " --out " + m + " --layout " + P("sub/m.png")).status, 0);
}

// A write the system refuses (here: past the file-size limit, as a full disk would) names the
// system's reason, and leaves no file behind.
TEST_F(RenderCliTest, AFailedWriteSaysWhy) {
  // Going past the limit normally raises SIGXFSZ, which ends the process. The empty trap makes the
  // shell ignore it, the program inherits that, and the write fails with EFBIG instead. The limit
  // holds for the captured streams too, but the error line is short enough to fit.
  const Outcome run = Render("--width 800 --height 600 --seed 1 --out " + P("m.png"),
                             "trap '' XFSZ; ulimit -f 1; ");
  EXPECT_EQ(run.status, kBadUse);
  EXPECT_EQ(run.err,
            "quorvel-render: cannot write " + P("m.png") + ": " + std::strerror(EFBIG) + "\n");
  EXPECT_TRUE(Files().empty());
}

// Paths and arguments that an error repeats are shown printable, and a huge one only in part.
TEST_F(RenderCliTest, ErrorsShowWhatTheyRepeatPrintableAndShort) {
  const std::string ok = "--width 200 --height 150 --seed 1";
  const std::string huge(10240, 'x');
  struct Case {
    std::string args;
    std::string shown;  // in the error
  };
  // The line break and the escape character each become one '?', and longer text is cut after 80
  // characters: the two dashes and 78 x's, or 80 x's of a value. In the last case the folder takes
  // 31 characters and the slash one, which leaves 48 x's. That folder name has only 200 x's to
  // stay under the usual limit of 255 for one name, so the folder is simply missing.
  const Case cases[] = {
      {ok + " --out '" + dir.string() + "/no\n\x1b[2Jdir/m.png'",
       dir.string() + "/no??[2Jdir/m.png"},
      {ok + " --out " + P("m.png") + " --" + huge + " 1",
       "unknown argument \"--" + huge.substr(0, 78) + "...\""},
      {ok + " --out " + P("m.png") + " --stage " + huge, "not \"" + huge.substr(0, 80) + "...\""},
      {ok + " --out " + dir.string() + "/" + huge.substr(0, 200) + "/m.png",
       "cannot write " + (dir.string() + "/" + huge).substr(0, 80) + "...: "},
  };
  for (const Case& c : cases) {
    const Outcome run = Render(c.args);
    EXPECT_EQ(run.status, kBadUse) << c.shown;
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << c.shown << " in " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // Makes sure the long text does not turn up uncut elsewhere in the message.
    EXPECT_LT(run.err.size(), 500U) << c.shown;
    EXPECT_TRUE(Files().empty()) << c.shown;
  }
}

// Every option takes its value after a blank or after '=': the same files either way.
TEST_F(RenderCliTest, AValueMayFollowItsOptionOrAnEqualsSign) {
  ASSERT_EQ(Render("--width 240 --height 160 --seed 3 --algorithm 3 --min-cell 6 --max-cell 9 "
                   "--show-backtracks false --stage generated --out " +
                   P("a.png") + " --layout " + P("a.json"))
                .status,
            0);
  const Outcome joined = Render(
      "--width=240 --height=160 --seed=3 --algorithm=3 --min-cell=6 --max-cell=9 "
      "--show-backtracks=false --stage=generated --out=" +
      P("b.png") + " --layout=" + P("b.json"));
  ASSERT_EQ(joined.status, 0) << joined.err;
  // The two runs write to different names, so equal contents also mean that neither file depends
  // on its own name.
  EXPECT_EQ(Read(P("b.png")), Read(P("a.png")));
  EXPECT_EQ(Read(P("b.json")), Read(P("a.json")));
  // Both spellings count as the same option, and a repeat is refused even when the value is the
  // same.
  const Outcome twice = Render("--width=240 --width 240 --height 160 --seed 3 --out " + P("c.png"));
  EXPECT_EQ(twice.status, kBadUse);
  // Searching backwards from position 0 can match only there, so this tests how the error begins.
  EXPECT_EQ(twice.err.rfind("quorvel-render: --width is given twice", 0), 0U) << twice.err;
}

TEST_F(RenderCliTest, TheSameArgumentsGiveTheSameFiles) {
  for (const char* stage : {"grid", "generated", "solved"}) {
    std::string first_png;
    std::string first_json;
    // The second run writes over the first one's files, so the first contents are kept in memory.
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
  // libpng wants the structure zeroed and its version set before the read begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, P("m.png").c_str()), 0);
  EXPECT_EQ(image.width, 300U);
  EXPECT_EQ(image.height, 200U);
  // The format has the colour flag alone, so an alpha channel, a palette or 16-bit samples would
  // make it differ.
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  // Only the header was read, so the reader's state has to be released by hand.
  png_image_free(&image);

  const std::string json = Read(P("m.json"));
  // Equal smallest and largest cell sizes leave 10 as the only choice, which is why the cell size
  // and the path's measures can be given as numbers. Fields without a number are only checked for
  // being there.
  for (const char* field :
       {"\"OriginX\"", "\"OriginY\"", "\"Rows\"", "\"Cols\"", "\"PathInset\": 3",
        "\"PathWidth\": 3", "\"StartRow\"", "\"StartCol\"", "\"EndRow\"", "\"EndCol\"",
        "\"Scheme\"", "\"CellSize\": 10", "\"Algorithm\": 2", "\"Cells\": ["}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
  }
  // One array of words per row.
  const auto rows_at = json.find("\"Rows\": ");
  // 8 is the length of the searched text, quotes, colon and blank included, and stoi stops at the
  // first character that is no digit.
  const int rows = std::stoi(json.substr(rows_at + 8));
  const auto cells = json.substr(json.find("\"Cells\""));
  // One bracket opens the outer array and one opens each row, so 4 rows would give 5.
  EXPECT_EQ(std::count(cells.begin(), cells.end(), '['), rows + 1);
}

}  // namespace
