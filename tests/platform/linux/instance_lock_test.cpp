/*
 * Tests InstanceLock, whose objects find each other through a lock file at LockPath, both within
 * one process and across processes. The fixture gives each test a private runtime folder, and the
 * tests then change the environment, the folder or the file before they build locks and ask
 * AnotherMayRun. A false answer means that the instance is known to be alone; where the lock file
 * cannot be used, the answer is true. Forked children play the other processes and leave through
 * _exit, so that no destructor tidies up for them.
 */
#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/linux/private_file.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Points XDG_RUNTIME_DIR at a private folder for the test's life.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("quorvel-lock-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // The lock refuses a runtime folder that others may write to, so without this step a loose
    // umask could turn each answer into "maybe".
    fs::permissions(dir_, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(dir_);
  }
  // Asked anew on each call, because the path follows environment variables that the tests change.
  fs::path LockFile() const { return InstanceLock::LockPath(); }
  fs::path dir_;
};

// Runs `body` in a child process that ends without any destructor; its exit status.
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  // -1 stands for a failed fork, a failed wait or a child ended by a signal; it cannot be mistaken
  // for an exit status, which is 0 to 255.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(InstanceLockTest, EveryInstanceCountsForAsLongAsItRunsNotOnlyTheFirst) {
  EXPECT_EQ(LockFile().parent_path(), dir_);
  // The optionals let the test end the locks in an order of its choice, here the older one first,
  // which plain scopes could not do.
  std::optional<InstanceLock> first;
  first.emplace();
  EXPECT_FALSE(first->AnotherMayRun());
  std::optional<InstanceLock> second;
  second.emplace();
  EXPECT_TRUE(second->AnotherMayRun());
  // The first ends (the options dialog closed); the second still runs and must be seen.
  first.reset();
  {
    const InstanceLock third;
    EXPECT_TRUE(third.AnotherMayRun());
  }
  second.reset();
  const InstanceLock alone;
  EXPECT_FALSE(alone.AnotherMayRun());
}

TEST_F(InstanceLockTest, AnInstanceInAnotherProcessIsSeenAndItsEndLeavesNoStaleLock) {
  // ready carries the child's answer to the parent, and release keeps the child alive until the
  // parent has looked at the lock.
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const InstanceLock held;
    char byte = held.AnotherMayRun() ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    if (read(release[0], &byte, 1) != 1) _exit(3);
    _exit(0);  // no destructor runs: the kernel must drop the lock
  }
  char seen = 0;
  ASSERT_EQ(read(ready[0], &seen, 1), 1);
  // The child was the only instance when it took its lock, so it must have seen no other.
  EXPECT_EQ(seen, 'n');
  // The temporary lock is gone at the end of the statement, so it cannot be what the later check
  // sees.
  EXPECT_TRUE(InstanceLock().AnotherMayRun());
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // Waiting first makes sure that the child has ended and its lock is dropped before the next
  // instance looks.
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_FALSE(InstanceLock().AnotherMayRun());
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(InstanceLockTest, ALockThatCannotBeMadeOrTrustedAnswersMaybe) {
  constexpr uid_t kNobody = 65534;
  const bool root = getuid() == 0;  // only root can give a file to another user
  struct Case {
    const char* name;
    // Spoils one thing about the folder or the file. The lock path was worked out beforehand, so
    // it still lies in dir even when a case then points the environment elsewhere.
    std::function<void(const fs::path& dir, const fs::path& lock)> prepare;
    bool needs_root = false;
  };
  const Case cases[] = {
      {"missing runtime folder",
       [](const fs::path& dir, const fs::path&) {
         setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
       }},
      {"runtime folder others may write to",
       [](const fs::path& dir, const fs::path&) { fs::permissions(dir, fs::perms::all); }},
      {"directory", [](const fs::path&, const fs::path& lock) { fs::create_directory(lock); }},
      {"FIFO",
       [](const fs::path&, const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
      {"symbolic link", [](const fs::path& dir,
                           const fs::path& lock) { fs::create_symlink(dir / "elsewhere", lock); }},
      {"file others may open",
       [](const fs::path&, const fs::path& lock) {
         std::ofstream(lock).put('x');
         ASSERT_EQ(chmod(lock.c_str(), 0666), 0);
       }},
      {"second name of a file",
       [](const fs::path& dir, const fs::path& lock) {
         std::ofstream(dir / "original").put('x');
         // Mode 0600 leaves the second link as the only thing wrong with this file. The case with
         // another user's file sets it for the same reason, so that only the owner differs.
         ASSERT_EQ(chmod((dir / "original").c_str(), 0600), 0);
         fs::create_hard_link(dir / "original", lock);
       }},
      {"another user's file",
       [](const fs::path&, const fs::path& lock) {
         std::ofstream(lock).put('x');
         ASSERT_EQ(chmod(lock.c_str(), 0600), 0);
         ASSERT_EQ(chown(lock.c_str(), kNobody, kNobody), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    if (c.needs_root && !root) continue;
    // Earlier cases change the folder's mode, its contents and XDG_RUNTIME_DIR, so all three are
    // set up again; otherwise a case could pass because of the one before it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    c.prepare(dir_, LockFile());
    const InstanceLock first;
    const InstanceLock second;
    // Even the first lock, with no other instance about, must answer true, since it has no way to
    // rule one out.
    EXPECT_TRUE(first.AnotherMayRun()) << c.name;
    EXPECT_TRUE(second.AnotherMayRun()) << c.name;
  }
}

// Never in a shared folder such as /tmp, where another user could make the file first: without a
// runtime folder the lock lives in the user's cache folder, under the host's name.
TEST_F(InstanceLockTest, WithoutARuntimeFolderTheLockLivesInTheUsersCacheFolder) {
  const char* home = std::getenv("HOME");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes HOME.
  const std::optional<std::string> saved_home =
      home != nullptr ? std::optional<std::string>(home) : std::nullopt;
  const fs::path own_home = dir_ / "home";
  fs::create_directories(own_home);
  fs::permissions(own_home, fs::perms::owner_all);
  setenv("HOME", own_home.c_str(), 1);
  // With this variable gone, the cache folder is the .cache folder under HOME.
  unsetenv("XDG_CACHE_HOME");
  const fs::path expected = own_home / ".cache" / "quorvel" / (LocalHostName() + ".lock");
  // An empty XDG_RUNTIME_DIR must count as an unset one. The first lock ends with each pass, so
  // the second pass starts with no instance running.
  for (const char* runtime : {static_cast<const char*>(nullptr), ""}) {
    if (runtime == nullptr) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", runtime, 1);
    }
    EXPECT_EQ(InstanceLock::LockPath(), expected.string());
    std::optional<InstanceLock> first;
    first.emplace();
    EXPECT_FALSE(first->AnotherMayRun());
    EXPECT_TRUE(InstanceLock().AnotherMayRun());
  }
  if (saved_home.has_value()) setenv("HOME", saved_home->c_str(), 1);
}

TEST_F(InstanceLockTest, ANewLockFileIsPrivateToItsUser) {
  const InstanceLock lock;
  struct stat info {};
  // lstat does not follow a symbolic link, so the checks below are about the entry at the path
  // itself.
  ASSERT_EQ(lstat(LockFile().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_uid, getuid());
  EXPECT_EQ(info.st_mode & 0777, 0600U);
  // The child returns 0 when it sees the parent's lock. A child that fails gives another number,
  // so it cannot pass for a sighting.
  EXPECT_EQ(InChild([] { return InstanceLock().AnotherMayRun() ? 0 : 1; }), 0);
}

}  // namespace
}  // namespace quorvel
