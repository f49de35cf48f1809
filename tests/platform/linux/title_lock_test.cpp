/*
 * Checks that a window title can be claimed through a lock file in the runtime folder and that the
 * claim can be seen from outside the holder. A TitleLock takes a title with Hold and gives it up
 * on a new Hold or at its end, while the static HeldElsewhere asks about a title without an
 * object. The fixture redirects XDG_RUNTIME_DIR first, because the lock's path depends on it.
 */
#include "platform/linux/title_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quorvel {
namespace {

// Each test gets its own runtime folder, so nothing of a real session is touched.
class TitleLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array,
    // not a pointer to a literal.
    char pattern[] = "/tmp/quorvel-title-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(TitleLockTest, AHeldTitleIsFoundUntilItsHolderLetsGoOrEnds) {
  EXPECT_FALSE(TitleLock::HeldElsewhere("QuorvelSaver"));
  {
    // The inner block ends the holder's life before the last check.
    TitleLock saver;
    saver.Hold("QuorvelSaver");
    EXPECT_TRUE(TitleLock::HeldElsewhere("QuorvelSaver"));
    EXPECT_FALSE(TitleLock::HeldElsewhere("Configure")) << "only the held title is found";
    saver.Hold("Configure");
    EXPECT_FALSE(TitleLock::HeldElsewhere("QuorvelSaver")) << "a new title lets the old one go";
    EXPECT_TRUE(TitleLock::HeldElsewhere("Configure"));
  }
  EXPECT_FALSE(TitleLock::HeldElsewhere("Configure")) << "the holder's end lets it go";
}

TEST_F(TitleLockTest, TheFirstHolderKeepsATitleAndTheFileNameStaysInTheFolder) {
  TitleLock first;
  first.Hold("QuorvelSaver");
  {
    // The second Hold finds the title taken, and the end of this object must not release the first
    // one's claim.
    TitleLock second;
    second.Hold("QuorvelSaver");
  }
  EXPECT_TRUE(TitleLock::HeldElsewhere("QuorvelSaver"));

  // Separators and the blank are dropped from the name, so the path cannot climb out of the
  // folder.
  const std::filesystem::path path = TitleLock::PathFor("../../etc/x y");
  EXPECT_EQ(path.parent_path(), std::filesystem::path(dir_));
  EXPECT_NE(path.filename().string().find("etcxy"), std::string::npos);
}

TEST_F(TitleLockTest, ALockFileOthersCouldHaveMadeIsNotTrusted) {
  // A file anyone may open, locked by its maker: taken as proof of nothing.
  const std::string path = TitleLock::PathFor("QuorvelSaver");
  const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The mode given to open is narrowed by the umask; fchmod sets 0666 exactly.
  ASSERT_EQ(fchmod(fd, 0666), 0);
  // The lock is really taken, so the answer below comes from the file's mode and not from a
  // missing lock.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(TitleLock::HeldElsewhere("QuorvelSaver"));
  close(fd);
}

TEST_F(TitleLockTest, AFolderThatCannotHoldLocksFindsNoTitle) {
  setenv("XDG_RUNTIME_DIR", (dir_ + "/missing").c_str(), 1);
  TitleLock saver;
  // Hold reports nothing when no file can be made; the title simply is not found.
  saver.Hold("QuorvelSaver");
  EXPECT_FALSE(TitleLock::HeldElsewhere("QuorvelSaver"));
}

}  // namespace
}  // namespace quorvel
