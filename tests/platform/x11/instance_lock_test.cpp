/*
 * Checks that one InstanceLock at a time holds the lock under XDG_RUNTIME_DIR and that it is free
 * again once its holder ends or dies. The folder's name carries the process id, so test processes
 * running side by side do not share a lock.
 */
#include "platform/x11/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace quorvel {
namespace {

// Points XDG_RUNTIME_DIR at a private folder for the test's life.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("quorvel-lock-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(InstanceLockTest, TheFirstHoldsTheLockUntilItEnds) {
  EXPECT_EQ(std::filesystem::path(InstanceLock::LockPath()).parent_path(), dir_);
  std::optional<InstanceLock> first;
  first.emplace();
  EXPECT_FALSE(first->HeldByAnother());
  {
    // Both locks live in one process and must still conflict; a plain fcntl record lock, owned by
    // the process, would not.
    const InstanceLock second;
    EXPECT_TRUE(second.HeldByAnother());
  }
  first.reset();
  const InstanceLock third;
  EXPECT_FALSE(third.HeldByAnother());
}

TEST_F(InstanceLockTest, AHolderThatDiesLeavesNoStaleLock) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const InstanceLock held;
    _exit(held.HeldByAnother() ? 1 : 0);  // no destructor runs: the kernel must drop the lock
  }
  int status = 0;
  // The child must have ended before the lock is tried again; its exit status tells whether it
  // held the lock.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const InstanceLock after;
  EXPECT_FALSE(after.HeldByAnother());
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheFileReportsNoOtherInstance) {
  // This folder is never created, so both report false though both are alive.
  setenv("XDG_RUNTIME_DIR", (dir_ / "missing").c_str(), 1);
  const InstanceLock first;
  const InstanceLock second;
  EXPECT_FALSE(first.HeldByAnother());
  EXPECT_FALSE(second.HeldByAnother());
}

}  // namespace
}  // namespace quorvel
