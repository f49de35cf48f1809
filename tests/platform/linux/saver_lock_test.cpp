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
#include <optional>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kDisplay = X11SaverDisplay(":7");

// Points XDG_RUNTIME_DIR at a private folder for the test's life.
class SaverLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME"); home != nullptr) home_ = home;
    unsetenv("XDG_CACHE_HOME");
    dir_ = fs::temp_directory_path() / ("quorvel-saver-lock-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
    if (home_.has_value()) setenv("HOME", home_->c_str(), 1);
    fs::remove_all(dir_);
  }
  // No runtime folder, and a home of the test's own.
  fs::path WithoutRuntimeFolder() const {
    unsetenv("XDG_RUNTIME_DIR");
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    return home;
  }
  fs::path dir_;
  std::optional<std::string> home_;
};

// A child process that claims the lock, reports the outcome through a pipe and then waits to be
// signalled or released; it ends without running any destructor.
class ClaimingChild {
 public:
  explicit ClaimingChild(const std::string& display = kDisplay) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ != 0) return;
    SaverLock lock(display);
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
  const fs::path odd = SaverLock::Path(WaylandSaverDisplay("../../etc/x", nullptr));
  EXPECT_EQ(odd.parent_path(), dir_);
  ClaimingChild saver;
  ASSERT_EQ(saver.Outcome(), SaverClaim::Claimed);
  SaverLock other(X11SaverDisplay(":8"));
  EXPECT_EQ(other.Claim(), SaverClaim::Claimed);
  EXPECT_EQ(SaverLock::Holder(X11SaverDisplay(":8")), std::nullopt);  // this process: itself
  EXPECT_FALSE(SaverLock::StopHolder(X11SaverDisplay(":8"), 10ms));
  EXPECT_EQ(SaverLock::Holder(kDisplay), saver.pid());
  // A stop request that was given another name of the saver's display finds it.
  EXPECT_EQ(SaverLock::Holder(X11SaverDisplay("unix:7.0")), saver.pid());
}

TEST(SaverDisplayTest, EverySpellingOfADisplayIsOneNameAndOtherDisplaysStayApart) {
  constexpr std::string_view kHost = "Quorvel-Box";
  const std::string seven = X11SaverDisplay(":7", kHost);
  for (const char* same : {":7.0", ":7.1", "unix:7", "unix:7.2", "Quorvel-Box:7", "quorvel-box:7.0",
                           ":07", ":007.3"}) {
    EXPECT_EQ(X11SaverDisplay(same, kHost), seven) << same;
  }
  for (const char* other : {":8", ":70", "otherhost:7", "localhost:7", "quorvel-box.example:7",
                            "Quorvel-Box::7", "", "7"}) {
    EXPECT_NE(X11SaverDisplay(other, kHost), seven) << other;
  }
  EXPECT_EQ(X11SaverDisplay("Host.Example:7.0", kHost), "x11-host.example:7");
  EXPECT_EQ(X11SaverDisplay(":0", ""), X11SaverDisplay("unix:0.0", ""));

  const char* runtime = "/run/user/1000";
  const std::string one = WaylandSaverDisplay("wayland-1", runtime);
  EXPECT_EQ(one, "wayland-/run/user/1000/wayland-1");
  for (const char* same : {"/run/user/1000/wayland-1", "/run/user//1000/./wayland-1",
                           "/run/user/1000/x/../wayland-1"}) {
    EXPECT_EQ(WaylandSaverDisplay(same, runtime), one) << same;
    EXPECT_EQ(WaylandSaverDisplay(same, nullptr), one) << same << " without a runtime folder";
  }
  // No name is wayland-0, as the library takes it.
  EXPECT_EQ(WaylandSaverDisplay(nullptr, runtime), WaylandSaverDisplay("wayland-0", runtime));
  EXPECT_EQ(WaylandSaverDisplay("", runtime), WaylandSaverDisplay("/run/user/1000/wayland-0", ""));
  EXPECT_NE(WaylandSaverDisplay("wayland-0", runtime), one);
  EXPECT_NE(WaylandSaverDisplay("wayland-1", "/run/user/1001"), one);
}

// Without a runtime folder the lock lives in the user's own cache folder, in a folder private to
// the user, with the host's name in the file's name (a home may be shared by several hosts).
TEST_F(SaverLockTest, WithoutARuntimeFolderTheLockLivesInTheUsersCacheFolder) {
  const fs::path home = WithoutRuntimeFolder();
  const std::string lock_name = LocalHostName() + "-saver-x11__7.lock";
  EXPECT_EQ(SaverLock::Path(kDisplay), home / ".cache" / "quorvel" / lock_name);
  {
    ClaimingChild saver;
    ASSERT_EQ(saver.Outcome(), SaverClaim::Claimed);
    struct stat folder {};
    ASSERT_EQ(stat((home / ".cache" / "quorvel").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700U);
    EXPECT_EQ(SaverLock::Holder(X11SaverDisplay("unix:7.0")), saver.pid());
    ASSERT_TRUE(SaverLock::StopHolder(kDisplay, 5s));
    EXPECT_EQ(saver.Wait(), 128 + SIGTERM);
  }
  // XDG_CACHE_HOME names the cache folder when it is an absolute path, as the convention asks.
  setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  EXPECT_EQ(SaverLock::Path(kDisplay), dir_ / "cache" / "quorvel" / lock_name);
  setenv("XDG_CACHE_HOME", "relative/cache", 1);
  EXPECT_EQ(SaverLock::Path(kDisplay), home / ".cache" / "quorvel" / lock_name);
  // Never a shared folder: with no home either there is no lock file at all.
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(SaverLock::Path(kDisplay), "");
  SaverLock lock(kDisplay);
  EXPECT_EQ(lock.Claim(), SaverClaim::Unavailable);
}

// Whatever another user (or anyone) left at the path in /tmp that older versions used, the saver
// claims its own lock and a stop request finds it.
TEST_F(SaverLockTest, WhatStandsAtTheOldSharedPathDoesNotKeepAStopRequestFromTheSaver) {
  constexpr uid_t kNobody = 65534;
  WithoutRuntimeFolder();
  // A display of this test's own, so that the path in /tmp is no other run's.
  const std::string display = X11SaverDisplay(":" + std::to_string(getpid()));
  const fs::path old_path = "/tmp/quorvel-" + std::to_string(getuid()) + "-saver-x11__" +
                            std::to_string(getpid()) + ".lock";
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"folder", [&] { fs::create_directory(old_path); }},
      {"symbolic link", [&] { fs::create_symlink(dir_ / "elsewhere", old_path); }},
      {"file others may open",
       [&] {
         std::ofstream(old_path) << "1\n";
         fs::permissions(old_path, fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
       }},
      {"another user's file",
       [&] {
         std::ofstream(old_path) << "1\n";
         fs::permissions(old_path, fs::perms::owner_read | fs::perms::owner_write);
         if (getuid() == 0) {
           ASSERT_EQ(chown(old_path.c_str(), kNobody, kNobody), 0);
         }
       }},
  };
  for (const Case& c : cases) {
    fs::remove_all(old_path);
    c.prepare();
    ClaimingChild saver(display);
    EXPECT_EQ(saver.Outcome(), SaverClaim::Claimed) << c.name;
    EXPECT_EQ(SaverLock::Holder(display), saver.pid()) << c.name;
    // Not stopped: the child's destructor ends it.
    if (!SaverLock::StopHolder(display, 5s)) {
      ADD_FAILURE() << c.name << ": the stop request found no saver";
      continue;
    }
    EXPECT_EQ(saver.Wait(), 128 + SIGTERM) << c.name;
  }
  fs::remove_all(old_path);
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
      {"runtime folder others may write to",
       [dir](const fs::path&) { fs::permissions(dir, fs::perms::all); }},
      {"lock folder in the cache that others may write to",
       [this](const fs::path&) {
         const fs::path folder = WithoutRuntimeFolder() / ".cache" / "quorvel";
         fs::create_directories(folder);
         fs::permissions(folder, fs::perms::all);
       }},
      {"file in place of the cache's lock folder",
       [this](const fs::path&) {
         const fs::path cache = WithoutRuntimeFolder() / ".cache";
         fs::create_directories(cache);
         std::ofstream(cache / "quorvel") << "x";
       }},
      {"cache's lock folder a link to /tmp",
       [this](const fs::path&) {
         const fs::path cache = WithoutRuntimeFolder() / ".cache";
         fs::create_directories(cache);
         fs::create_directory_symlink("/tmp", cache / "quorvel");
       }},
      {"neither a runtime folder nor a home",
       [this](const fs::path&) {
         WithoutRuntimeFolder();
         unsetenv("HOME");
       }},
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
    fs::permissions(dir_, fs::perms::owner_all);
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
