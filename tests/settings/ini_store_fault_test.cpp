// The INI store under a misbehaving system: writers killed at random moments and a full disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/ini_store.h"
#include "settings/readers.h"
#include "settings/writer.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr int kLongestLifeMicroseconds = 4000;

fs::path MakeTempFolder() {
  std::string name = (fs::temp_directory_path() / "quorvel-fault-XXXXXX").string();
  EXPECT_NE(::mkdtemp(name.data()), nullptr);
  return name;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two sets of settings that differ in every key.
SaverSettings Old() {
  SaverSettings s;
  s.GenSpeed = 3;
  s.SolveSpeed = 4;
  s.Algorithm = 1;
  s.ShowSolve = true;
  s.ShowBackTracks = true;
  s.IgnoreMouse = true;
  s.MaxCellSize = 30;
  s.MinCellSize = 5;
  return s;
}

SaverSettings New() {
  SaverSettings s;
  s.GenSpeed = 9;
  s.SolveSpeed = 8;
  s.Algorithm = 3;
  s.ShowSolve = false;
  s.ShowBackTracks = false;
  s.IgnoreMouse = false;
  s.MaxCellSize = 45;
  s.MinCellSize = 12;
  return s;
}

bool SameSettings(const SaverSettings& a, const SaverSettings& b) {
  return a.GenSpeed == b.GenSpeed && a.SolveSpeed == b.SolveSpeed && a.Algorithm == b.Algorithm &&
         a.ShowSolve == b.ShowSolve && a.ShowBackTracks == b.ShowBackTracks &&
         a.IgnoreMouse == b.IgnoreMouse && a.MaxCellSize == b.MaxCellSize &&
         a.MinCellSize == b.MinCellSize;
}

SaverSettings ReadBack(const fs::path& file) {
  IniFileStore store(file);
  SaverSettings s;
  s.RunMode = ModeSaver;
  ReadSaverSettings(store, s);
  return s;
}

// A writer storing the two sets in turn, as fast as it can, killed at random moments: every
// time the file holds all of one set, and the next write leaves no temporary file behind.
TEST(IniStoreFaultTest, WriterKilledAtRandomMomentsLeavesAllOldOrAllNew) {
  const fs::path folder = MakeTempFolder();
  const fs::path file = folder / "Quorvel" / "Quorvel.ini";
  {
    IniFileStore store(file);
    ASSERT_EQ(WriteSaverSettings(store, Old()), std::nullopt);
  }
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> life(0, kLongestLifeMicroseconds);
  int old_seen = 0;
  int new_seen = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      IniFileStore store(file);
      for (bool odd = false;; odd = !odd) WriteSaverSettings(store, odd ? Old() : New());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(life(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    const SaverSettings now = ReadBack(file);
    const bool is_old = SameSettings(now, Old());
    const bool is_new = SameSettings(now, New());
    ASSERT_TRUE(is_old || is_new) << "after kill " << kill << ":\n" << Contents(file);
    old_seen += is_old;
    new_seen += is_new;
  }
  IniFileStore store(file);
  ASSERT_EQ(WriteSaverSettings(store, New()), std::nullopt);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Quorvel.ini"});
  RecordProperty("old_seen", old_seen);
  RecordProperty("new_seen", new_seen);
  fs::remove_all(folder);
}

// A tiny file system of its own, filled up: the write is refused with the system's reason and
// the old file stays as it was. Mounting needs root; elsewhere the test is skipped.
TEST(IniStoreFaultTest, FullDiskRefusesTheWriteAndKeepsTheOldFile) {
  const fs::path folder = MakeTempFolder();
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
    const int error = errno;
    fs::remove_all(folder);
    GTEST_SKIP() << "cannot mount a small tmpfs to fill (" << std::strerror(error)
                 << "); the full-disk case needs root";
  }
  const fs::path file = folder / "Quorvel" / "Quorvel.ini";
  IniFileStore store(file);
  ASSERT_EQ(WriteSaverSettings(store, Old()), std::nullopt);
  const std::string before = Contents(file);
  {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(1024, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  const std::optional<StoreFailure> failure = WriteSaverSettings(store, New());
  EXPECT_TRUE(failure.has_value());
  if (failure) {
    EXPECT_EQ(failure->where, file.string());
    EXPECT_NE(failure->reason.find(std::strerror(ENOSPC)), std::string::npos) << failure->reason;
  }
  EXPECT_EQ(Contents(file), before);
  EXPECT_TRUE(SameSettings(ReadBack(file), Old()));
  ::umount2(folder.c_str(), MNT_DETACH);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace quorvel
