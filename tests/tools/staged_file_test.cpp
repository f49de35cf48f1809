#include "tools/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class StagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "quorvel-staged-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
    target = (dir / "m.png").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A StagedFile for the target, opened, holding "new" and finished.
  static void Stage(StagedFile& file) {
    ASSERT_EQ(file.Open(), std::nullopt);
    ASSERT_GE(std::fputs("new", file.Stream()), 0);
    ASSERT_TRUE(file.Finish());
  }

  fs::path dir;
  std::string target;
};

// A Revert after a revertible Commit puts back what was there: the earlier file with its
// contents, or no file, and no hidden name stays behind either way.
TEST_F(StagedFileTest, RevertPutsBackTheEarlierFileOrNone) {
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "earlier file" : "no earlier file");
    fs::remove_all(dir);
    fs::create_directory(dir);
    if (earlier) std::ofstream(target) << "earlier";
    {
      StagedFile file(target);
      Stage(file);
      ASSERT_EQ(file.Commit(true), std::nullopt);
      EXPECT_EQ(Read(target), "new");
      file.Revert();
    }
    if (earlier) {
      EXPECT_EQ(Read(target), "earlier");
      EXPECT_EQ(Files(), std::vector<std::string>{"m.png"});
    } else {
      EXPECT_TRUE(Files().empty());
    }
  }
}

TEST_F(StagedFileTest, KeptCommitLeavesOnlyTheNewFile) {
  std::ofstream(target) << "earlier";
  {
    StagedFile file(target);
    Stage(file);
    ASSERT_EQ(file.Commit(true), std::nullopt);
  }
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Files(), std::vector<std::string>{"m.png"});
}

// A run killed while it wrote leaves a temporary file that no one holds any more; the next run
// removes it, while one that a live run still writes stays.
TEST_F(StagedFileTest, NextRunRemovesOnlyADeadRunsTemporaryFile) {
  const fs::path dead = dir / ".m.png.AbCdEf.saving";
  std::ofstream(dead) << "half";
  StagedFile live(target);
  ASSERT_EQ(live.Open(), std::nullopt);
  EXPECT_FALSE(fs::exists(dead));
  {
    StagedFile file(target);
    Stage(file);
    ASSERT_EQ(file.Commit(false), std::nullopt);
  }
  EXPECT_EQ(Files().size(), 2U) << "the new file and the live run's temporary file";
}

// Something that takes the target's name between Open and Commit is not replaced either.
TEST_F(StagedFileTest, CommitRefusesAFifoThatAppearedAfterOpen) {
  StagedFile file(target);
  Stage(file);
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  EXPECT_EQ(file.Commit(true), "a FIFO, not a regular file");
  EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace quorvel
