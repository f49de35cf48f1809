#include "platform/linux/saver_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kDisplay = X11SaverDisplay(":7");

// Points XDG_RUNTIME_DIR at a private folder for the test's life.
class SaverLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvel-saver-lock-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

// A child process that claims the lock, reports the outcome through a pipe and then waits to be
// signalled or released; it ends without running any destructor.
class ClaimingChild {
 public:
  ClaimingChild() {
    if (pipe(ready_) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ != 0) return;
    SaverLock lock(kDisplay);
    const char outcome = static_cast<char>('0' + static_cast<int>(lock.Claim()));
    if (write(ready_[1], &outcome, 1) != 1) _exit(2);
    char byte = 0;
    if (read(release_[0], &byte, 1) != 1) _exit(3);
    _exit(0);
  }
  ~ClaimingChild() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
  }
  SaverClaim Outcome() {
    char outcome = 0;
    if (read(ready_[0], &outcome, 1) != 1) return SaverClaim::Unavailable;
    return static_cast<SaverClaim>(outcome - '0');
  }
  // The child's end: its exit status, or 128 and the signal that ended it.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
  void Release() { ASSERT_EQ(write(release_[1], "x", 1), 1); }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
};

TEST_F(SaverLockTest, OneProcessHoldsTheClaimUntilItEndsHoweverItEnds) {
  EXPECT_EQ(fs::path(SaverLock::Path(kDisplay)).parent_path(), dir_);
  ClaimingChild first;
  ASSERT_EQ(first.Outcome(), SaverClaim::Claimed);
  EXPECT_EQ(SaverLock::Holder(kDisplay), first.pid());
  {
    ClaimingChild second;
    EXPECT_EQ(second.Outcome(), SaverClaim::HeldElsewhere);
  }
  // Killed: the kernel drops the lock, and no stale holder is reported.
  kill(first.pid(), SIGKILL);
  EXPECT_EQ(first.Wait(), 128 + SIGKILL);
  EXPECT_EQ(SaverLock::Holder(kDisplay), std::nullopt);
  ClaimingChild next;
  EXPECT_EQ(next.Outcome(), SaverClaim::Claimed);
  next.Release();
  EXPECT_EQ(next.Wait(), 0);
}

// Each display of the user has a saver of its own; the names of one display are one lock.
TEST_F(SaverLockTest, EachDisplayHasALockOfItsOwn) {
  EXPECT_EQ(X11SaverDisplay(":7.1"), kDisplay);
  EXPECT_EQ(X11SaverDisplay("host.example:7.0"), "x11-host.example:7");
  EXPECT_EQ(WaylandSaverDisplay(nullptr), WaylandSaverDisplay("wayland-0"));
  EXPECT_NE(WaylandSaverDisplay("wayland-1"), WaylandSaverDisplay("wayland-0"));
  const fs::path odd = SaverLock::Path(WaylandSaverDisplay("../../etc/x"));
  EXPECT_EQ(odd.parent_path(), dir_);
  ClaimingChild saver;
  ASSERT_EQ(saver.Outcome(), SaverClaim::Claimed);
  SaverLock other(X11SaverDisplay(":8"));
  EXPECT_EQ(other.Claim(), SaverClaim::Claimed);
  EXPECT_EQ(SaverLock::Holder(X11SaverDisplay(":8")), std::nullopt);  // this process: itself
  EXPECT_FALSE(SaverLock::StopHolder(X11SaverDisplay(":8"), 10ms));
  EXPECT_EQ(SaverLock::Holder(kDisplay), saver.pid());
}

TEST_F(SaverLockTest, StopSignalsTheHolderOnlyAndWaitsForItsEnd) {
  EXPECT_FALSE(SaverLock::StopHolder(kDisplay, 1s));
  ClaimingChild saver;
  ASSERT_EQ(saver.Outcome(), SaverClaim::Claimed);
  EXPECT_TRUE(SaverLock::StopHolder(kDisplay, 5s));
  EXPECT_EQ(SaverLock::Holder(kDisplay), std::nullopt);
  EXPECT_EQ(saver.Wait(), 128 + SIGTERM);
}

// A lock whose file holds another id than the holder's names no one: a stop request must never
// signal a process that the file alone names.
TEST_F(SaverLockTest, AnIdInTheFileThatIsNotTheHoldersNamesNoOne) {
  ClaimingChild saver;
  ASSERT_EQ(saver.Outcome(), SaverClaim::Claimed);
  for (const char* text : {"1\n", "", "12abc\n", "-5\n", " 7\n"}) {
    {
      std::ofstream file(SaverLock::Path(kDisplay), std::ios::trunc);
      file << text;
    }
    EXPECT_EQ(SaverLock::Holder(kDisplay), std::nullopt) << text;
    EXPECT_FALSE(SaverLock::StopHolder(kDisplay, 10ms)) << text;
  }
  saver.Release();
  EXPECT_EQ(saver.Wait(), 0);
}

// A child that holds a record lock on `path`, its own id written in it, as a saver would, without
// asking whether the file can be trusted; it waits until it is killed.
pid_t LockWithoutCheck(const fs::path& path) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_len = 1;
    const std::string text = std::to_string(getpid()) + "\n";
    if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0 || ftruncate(fd, 0) != 0 ||
        write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        write(ready[1], "x", 1) != 1) {
      _exit(2);
    }
    pause();
    _exit(0);
  }
  char byte = 0;
  const bool locked = child > 0 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  close(ready[1]);
  return locked ? child : -1;
}

TEST_F(SaverLockTest, ALockFileThatCannotBeMadeOrTrustedIsUnavailableAndNamesNoOne) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& lock)> prepare;
    bool held = false;  // another process holds a lock on the file, its id in it
  };
  const fs::path dir = dir_;
  const Case cases[] = {
      {"missing runtime folder",
       [dir](const fs::path&) { setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1); }},
      {"directory", [](const fs::path& lock) { fs::create_directory(lock); }},
      {"FIFO", [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
      {"symbolic link",
       [dir](const fs::path& lock) { fs::create_symlink(dir / "elsewhere", lock); }},
      {"file others may open",
       [](const fs::path& lock) {
         std::ofstream(lock) << getpid() << '\n';
         ASSERT_EQ(chmod(lock.c_str(), 0666), 0);
       },
       true},
      {"second name of a file",
       [dir](const fs::path& lock) {
         std::ofstream(dir / "original") << getpid() << '\n';
         ASSERT_EQ(chmod((dir / "original").c_str(), 0600), 0);
         fs::create_hard_link(dir / "original", lock);
       },
       true},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    c.prepare(SaverLock::Path(kDisplay));
    const pid_t holder = c.held ? LockWithoutCheck(SaverLock::Path(kDisplay)) : -1;
    ASSERT_TRUE(!c.held || holder > 0) << c.name;
    SaverLock lock(kDisplay);
    EXPECT_EQ(lock.Claim(), SaverClaim::Unavailable) << c.name;
    EXPECT_EQ(SaverLock::Holder(kDisplay), std::nullopt) << c.name;
    EXPECT_FALSE(SaverLock::StopHolder(kDisplay, 10ms)) << c.name;
    if (holder > 0) {
      int status = 0;
      kill(holder, SIGKILL);
      waitpid(holder, &status, 0);
      // Only the stop request's test ended it: it was never signalled by StopHolder.
      EXPECT_EQ(WTERMSIG(status), SIGKILL) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorvel
