#include "settings/ini_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/overlay_store.h"
#include "settings/readers.h"
#include "settings/writer.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class IniStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "quorvel-ini-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder = name;
    file = folder / "Quorvel" / "Quorvel.ini";
  }
  void TearDown() override { fs::remove_all(folder); }

  void WriteFile(const std::string& contents) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }
  std::string FileContents() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every name in the store's folder, to catch a temporary file left behind.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  std::string Read(IniFileStore& store, std::string_view key, std::string_view fallback = "?") {
    return store.ReadSetting(kApplication, kSection, key, fallback);
  }
  bool Write(IniFileStore& store, std::string_view key, std::string_view text) {
    return store.WriteSetting(kApplication, kSection, key, text);
  }

  fs::path folder;
  fs::path file;
};

TEST(DefaultIniPathTest, FollowsTheConfigFolderConvention) {
  EXPECT_EQ(DefaultIniPath("/x/cfg", "/home/u"), fs::path("/x/cfg/Quorvel/Quorvel.ini"));
  EXPECT_EQ(DefaultIniPath(nullptr, "/home/u"), fs::path("/home/u/.config/Quorvel/Quorvel.ini"));
  EXPECT_EQ(DefaultIniPath("", "/home/u"), fs::path("/home/u/.config/Quorvel/Quorvel.ini"));
  EXPECT_EQ(DefaultIniPath("relative/cfg", "/home/u"),
            fs::path("/home/u/.config/Quorvel/Quorvel.ini"));
  EXPECT_EQ(DefaultIniPath("/x/cfg", nullptr), fs::path("/x/cfg/Quorvel/Quorvel.ini"));
  EXPECT_EQ(DefaultIniPath(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(DefaultIniPath("", ""), std::nullopt);
}

TEST_F(IniStoreTest, MissingFileReadsDefaultsAndFirstWriteCreatesFolderAndSection) {
  IniFileStore store(file);
  EXPECT_EQ(Read(store, "GenSpeed", "2"), "2");
  ASSERT_TRUE(Write(store, "GenSpeed", "3"));
  ASSERT_TRUE(Write(store, "ShowSolve", "False"));
  ASSERT_TRUE(Write(store, "GenSpeed", "4"));
  EXPECT_EQ(FileContents(), "[Settings]\nGenSpeed=4\nShowSolve=False\n");
  EXPECT_EQ(Read(store, "GenSpeed"), "4");
  EXPECT_EQ(Read(store, "ShowSolve"), "False");
}

TEST_F(IniStoreTest, ReadsNamesInAnyCaseAndIgnoresBlanksAndComments) {
  WriteFile(
      "; a comment\n"
      "[other]\n"
      "GenSpeed=9\n"
      "[ settings ]\r\n"
      "# GenSpeed=8\n"
      "  genspeed = 5 \r\n"
      "GenSpeed=6\n"
      "NoEqualsSign\n");
  IniFileStore store(file);
  EXPECT_EQ(Read(store, "GenSpeed"), "5");
  EXPECT_EQ(Read(store, "NoEqualsSign"), "?");
  EXPECT_EQ(store.ReadSetting("Other", kSection, "GenSpeed", "?"), "?");
}

TEST_F(IniStoreTest, WritesKeepEveryLineTheStoreDoesNotOwn) {
  WriteFile(
      "; kept comment\n"
      "[Other]\n"
      "Colour=blue\n"
      "\n"
      "[Settings]\n"
      "Unknown = kept as is \n"
      "genspeed=5\n"
      "\n"
      "[Third]\n"
      "X=1");
  IniFileStore store(file);
  ASSERT_TRUE(Write(store, "GenSpeed", "3"));
  ASSERT_TRUE(Write(store, "MinCellSize", "4"));
  EXPECT_EQ(FileContents(),
            "; kept comment\n"
            "[Other]\n"
            "Colour=blue\n"
            "\n"
            "[Settings]\n"
            "Unknown = kept as is \n"
            "GenSpeed=3\n"
            "MinCellSize=4\n"
            "\n"
            "[Third]\n"
            "X=1\n");
}

TEST_F(IniStoreTest, FileWithoutTheSectionGetsItAppended) {
  WriteFile("[Other]\nA=1\n");
  IniFileStore store(file);
  ASSERT_TRUE(Write(store, "Algorithm", "2"));
  EXPECT_EQ(FileContents(), "[Other]\nA=1\n\n[Settings]\nAlgorithm=2\n");
}

// A file written with CRLF line breaks (as Windows editors do) comes back with CRLF throughout,
// also on the lines a write replaces or adds; a file's first line break decides, and lines the
// write does not touch keep theirs.
TEST_F(IniStoreTest, WritesKeepTheFilesOwnLineBreaks) {
  const std::pair<const char*, const char*> cases[] = {
      {"[Settings]\r\ngenspeed=5\r\n\r\n[Third]\r\nX=1",
       "[Settings]\r\nGenSpeed=3\r\nMinCellSize=4\r\n\r\n[Third]\r\nX=1\r\n"},
      {"[Other]\r\nA=1\r\n", "[Other]\r\nA=1\r\n\r\n[Settings]\r\nGenSpeed=3\r\nMinCellSize=4\r\n"},
      {"[Other]\r\nA=1", "[Other]\r\nA=1\r\n\r\n[Settings]\r\nGenSpeed=3\r\nMinCellSize=4\r\n"},
      {"[Other]\nA=1", "[Other]\nA=1\n\n[Settings]\nGenSpeed=3\nMinCellSize=4\n"},
      {"", "[Settings]\nGenSpeed=3\nMinCellSize=4\n"},
      {"[Settings]\r\nA=1\nB=2\n", "[Settings]\r\nA=1\nB=2\nGenSpeed=3\r\nMinCellSize=4\r\n"},
  };
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(before);
    WriteFile(before);
    IniFileStore store(file);
    const SettingText values[] = {{"GenSpeed", "3"}, {"MinCellSize", "4"}};
    ASSERT_EQ(store.WriteSettings(kApplication, kSection, values), std::nullopt);
    EXPECT_EQ(FileContents(), after);
    EXPECT_EQ(Read(store, "GenSpeed"), "3");
  }
}

// A failure at any step of the write leaves the old file byte for byte, no temporary file
// behind, and a store that writes again once the fault is gone.
TEST_F(IniStoreTest, FailedWriteAtAnyStepLeavesTheOldFileIntact) {
  const std::string old_contents = "[Other]\nA=1\n[Settings]\nGenSpeed=7\n";
  for (const auto step : {IniFileStore::Step::CreateFolder, IniFileStore::Step::CreateTemp,
                          IniFileStore::Step::WriteTemp, IniFileStore::Step::SyncTemp,
                          IniFileStore::Step::ReplaceFile}) {
    SCOPED_TRACE(static_cast<int>(step));
    WriteFile(old_contents);
    bool faulty = true;
    IniFileStore store(file, [&](IniFileStore::Step s) { return faulty && s == step; });
    EXPECT_FALSE(Write(store, "GenSpeed", "3"));
    EXPECT_EQ(FileContents(), old_contents);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Quorvel.ini"});
    EXPECT_EQ(Read(store, "GenSpeed"), "7");
    faulty = false;
    EXPECT_TRUE(Write(store, "GenSpeed", "3"));
    EXPECT_EQ(Read(store, "GenSpeed"), "3");
    EXPECT_EQ(Read(store, "A"), "?");
  }
}

TEST_F(IniStoreTest, FolderThatCannotBeCreatedRefusesWritesQuietly) {
  // A plain file where the folder should be stops even a privileged user.
  std::ofstream(folder / "Quorvel") << "not a folder";
  IniFileStore store(file);
  EXPECT_FALSE(Write(store, "GenSpeed", "3"));
  EXPECT_EQ(Read(store, "GenSpeed", "2"), "2");
}

TEST_F(IniStoreTest, RefusesTextsThatWouldNotReadBackAsWritten) {
  WriteFile("[Settings]\nGenSpeed=7\n");
  IniFileStore store(file);
  EXPECT_FALSE(Write(store, "GenSpeed", "3\nAlgorithm=1"));
  EXPECT_FALSE(Write(store, "Gen=Speed", "3"));
  EXPECT_FALSE(Write(store, "", "3"));
  EXPECT_FALSE(Write(store, "GenSpeed", " 3"));
  EXPECT_FALSE(store.WriteSetting("Other", kSection, "GenSpeed", "3"));
  EXPECT_EQ(FileContents(), "[Settings]\nGenSpeed=7\n");
}

TEST_F(IniStoreTest, KeepsTheFilesPermissions) {
  WriteFile("[Settings]\nGenSpeed=7\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  IniFileStore store(file);
  ASSERT_TRUE(Write(store, "GenSpeed", "3"));
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(IniStoreNoPathTest, StoreWithoutAFileReadsDefaultsAndRefusesWrites) {
  IniFileStore store{fs::path()};
  EXPECT_EQ(store.ReadSetting(kApplication, kSection, "GenSpeed", "2"), "2");
  EXPECT_FALSE(store.WriteSetting(kApplication, kSection, "GenSpeed", "3"));
}

TEST_F(IniStoreTest, SaverReadsWhatWasWrittenThroughTheFile) {
  {
    IniFileStore writer(file);
    ASSERT_TRUE(Write(writer, "GenSpeed", "5"));
    ASSERT_TRUE(Write(writer, "MinCellSize", "6"));
  }
  IniFileStore reader(file);
  SaverSettings settings;
  settings.RunMode = ModeSaver;
  ReadSaverSettings(reader, settings);
  EXPECT_EQ(settings.GenSpeed, 5.0F);
  EXPECT_EQ(settings.MinCellSize, 6);
  EXPECT_EQ(settings.MaxCellSize, 40);
}

// What stands at the settings path instead of a plain file: each reads as no settings at all,
// at once and without growing memory, and each refuses a write with a reason, untouched.
TEST_F(IniStoreTest, PathsThatAreNotPlainFilesReadAsDefaultsAndRefuseWrites) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); },
       "a folder, not a regular file"},
      {"oversized file",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "[Settings]\nGenSpeed=7\n"
                                            << std::string(IniFileStore::kMaxFileSize, ';');
       },
       "larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    c.make(file);
    IniFileStore store(file);
    EXPECT_EQ(Read(store, "GenSpeed", "2"), "2");
    const SettingText value{"GenSpeed", "3"};
    const std::optional<StoreFailure> failure =
        store.WriteSettings(kApplication, kSection, std::span(&value, 1));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->where,
              fs::is_symlink(file) ? file.string() + " (a link to /dev/zero)" : file.string());
    EXPECT_EQ(failure->reason, c.reason);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Quorvel.ini"});
  }
}

TEST_F(IniStoreTest, FileOfExactlyTheLimitIsRead) {
  const std::string head = "[Settings]\nGenSpeed=7\n";
  WriteFile(head + std::string(IniFileStore::kMaxFileSize - head.size(), ';'));
  IniFileStore store(file);
  EXPECT_EQ(Read(store, "GenSpeed"), "7");
}

// A save that would push the file past the read limit (a large file of foreign lines) is refused
// before the disk is touched: the old file stays as it was, still readable, and a save that ends
// exactly at the limit goes through.
TEST_F(IniStoreTest, WriteThatWouldPassTheReadLimitIsRefusedBeforeAnythingIsWritten) {
  const std::string head = "[Settings]\nGenSpeed=7\n[Foreign]\n";
  const std::string value_line = "Algorithm=2\n";
  const std::size_t room = IniFileStore::kMaxFileSize - head.size() - value_line.size();
  const auto foreign_line = [](std::size_t bytes) { return std::string(bytes - 1, ';') + "\n"; };
  // One byte too many, and a file already at the limit that the new line would pass.
  for (const std::size_t over : {std::size_t{1}, value_line.size()}) {
    SCOPED_TRACE(over);
    const std::string old_contents = head + foreign_line(room + over);
    ASSERT_LE(old_contents.size(), IniFileStore::kMaxFileSize);
    WriteFile(old_contents);
    std::vector<IniFileStore::Step> steps;
    IniFileStore store(file, [&](IniFileStore::Step s) {
      steps.push_back(s);
      return false;
    });
    const SettingText value{"Algorithm", "2"};
    const std::optional<StoreFailure> failure =
        store.WriteSettings(kApplication, kSection, std::span(&value, 1));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->where, file.string());
    EXPECT_EQ(failure->reason, "the file would grow larger than 1 MiB, more than is read back");
    EXPECT_EQ(steps, std::vector<IniFileStore::Step>{}) << "a step on the disk was taken";
    EXPECT_EQ(FileContents(), old_contents);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Quorvel.ini"});
    EXPECT_EQ(Read(store, "GenSpeed"), "7");
  }
  // One byte less of foreign lines: the new file is exactly the limit, written and read back.
  WriteFile(head + foreign_line(room));
  IniFileStore store(file);
  ASSERT_TRUE(Write(store, "Algorithm", "2"));
  EXPECT_EQ(FileContents().size(), IniFileStore::kMaxFileSize);
  EXPECT_EQ(Read(store, "Algorithm"), "2");
  EXPECT_EQ(Read(store, "GenSpeed"), "7");
}

// Editors that write a byte-order mark: the first section still counts, a write changes it in
// place (one [Settings] section) and the mark stays where the editor put it.
TEST_F(IniStoreTest, ByteOrderMarkIsSkippedAndKept) {
  WriteFile("\xEF\xBB\xBF[Settings]\r\nGenSpeed=7\r\n");
  IniFileStore store(file);
  EXPECT_EQ(Read(store, "GenSpeed"), "7");
  ASSERT_TRUE(Write(store, "GenSpeed", "3"));
  EXPECT_EQ(FileContents(), "\xEF\xBB\xBF[Settings]\r\nGenSpeed=3\r\n");
}

// A settings file kept as a link (through a chain of them, one relative): the write lands in the
// final target, atomically in the target's folder, and every link stays a link.
TEST_F(IniStoreTest, WritesThroughAChainOfLinksToTheFinalTarget) {
  const fs::path dotfiles = folder / "dotfiles" / "quorvel";
  fs::create_directories(dotfiles);
  const fs::path target = dotfiles / "settings.ini";
  std::ofstream(target) << "[Settings]\nGenSpeed=7\n";
  fs::create_symlink(target, dotfiles / "current.ini");
  fs::create_directories(file.parent_path());
  fs::create_symlink("../dotfiles/quorvel/current.ini", folder / "Quorvel" / "link.ini");
  fs::create_symlink("link.ini", file);

  IniFileStore store(file);
  EXPECT_EQ(Read(store, "GenSpeed"), "7");
  ASSERT_TRUE(Write(store, "GenSpeed", "3"));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_symlink(folder / "Quorvel" / "link.ini"));
  EXPECT_TRUE(fs::is_symlink(dotfiles / "current.ini"));
  std::ifstream in(target);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Settings]\nGenSpeed=3\n");
  EXPECT_EQ(Read(store, "GenSpeed"), "3");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dotfiles)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"current.ini", "settings.ini"}));
}

// Links whose relative targets climb out of a folder that is itself reached through a link: each
// hop counts from the folder that really holds its link, as the kernel follows it, so the write
// replaces the file every reader sees and no look-alike appears beside the link's own path.
TEST_F(IniStoreTest, RelativeLinksCountFromTheFolderThatReallyHoldsThem) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path& root)> make;  // the settings path; its target holds 7
  };
  const auto settings_file = [](const fs::path& at) {
    fs::create_directories(at.parent_path());
    std::ofstream(at) << "[Settings]\nGenSpeed=7\n";
  };
  const Case cases[] = {
      {"config folder a link, file a relative link out of it",
       [&](const fs::path& root) {
         fs::create_directories(root / "sync" / "config" / "Quorvel");
         settings_file(root / "sync" / "dotfiles" / "Quorvel.ini");
         fs::create_directories(root / "home");
         fs::create_directory_symlink("../sync/config", root / "home" / ".config");
         fs::create_symlink("../../dotfiles/Quorvel.ini",
                            root / "sync" / "config" / "Quorvel" / "Quorvel.ini");
         return root / "home" / ".config" / "Quorvel" / "Quorvel.ini";
       }},
      {"second, relative link in a folder reached through a link",
       [&](const fs::path& root) {
         fs::create_directories(root / "real" / "links");
         settings_file(root / "real" / "data" / "Quorvel.ini");
         fs::create_directory_symlink(root / "real" / "links", root / "links");
         fs::create_symlink("../data/Quorvel.ini", root / "real" / "links" / "q.ini");
         fs::create_directories(root / "home" / "Quorvel");
         fs::create_symlink(root / "links" / "q.ini", root / "home" / "Quorvel" / "Quorvel.ini");
         return root / "home" / "Quorvel" / "Quorvel.ini";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path root = folder / "case";
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path path = c.make(root);
    const fs::path target = fs::canonical(path);
    const std::vector<fs::path> before(fs::recursive_directory_iterator(root), {});

    IniFileStore store(path);
    ASSERT_TRUE(Write(store, "GenSpeed", "3"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::canonical(path), target);
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Settings]\nGenSpeed=3\n");
    const std::vector<fs::path> after(fs::recursive_directory_iterator(root), {});
    EXPECT_EQ(after.size(), before.size());

    IniFileStore reader(path);
    SaverSettings saver;
    saver.RunMode = ModeSaver;
    ReadSaverSettings(reader, saver);
    EXPECT_EQ(saver.GenSpeed, 3.0F);
    EXPECT_EQ(ReadDialogSettings(reader).GenSpeed, 3);
  }
}

TEST_F(IniStoreTest, LinkLoopRefusesTheWrite) {
  fs::create_directories(file.parent_path());
  fs::create_symlink("Quorvel.ini", file);
  IniFileStore store(file);
  EXPECT_EQ(Read(store, "GenSpeed", "2"), "2");
  EXPECT_FALSE(Write(store, "GenSpeed", "3"));
  EXPECT_TRUE(fs::is_symlink(file));
}

// One OK is one replacement of the file holding every key, and one load reads the file once.
TEST_F(IniStoreTest, OneWriteHoldsEveryKeyAndOneLoadReadsTheFileOnce) {
  WriteFile("[Settings]\nGenSpeed=7\nAlgorithm=2\n");
  int reads = 0;
  int replacements = 0;
  IniFileStore store(file, [&](IniFileStore::Step step) {
    reads += step == IniFileStore::Step::ReadFile;
    replacements += step == IniFileStore::Step::ReplaceFile;
    return false;
  });
  SaverSettings settings;
  settings.RunMode = ModeSaver;
  ReadSaverSettings(store, settings);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(settings.Algorithm, 2);
  ReadDialogSettings(store);
  EXPECT_EQ(reads, 2);

  settings.GenSpeed = 5;
  ASSERT_EQ(WriteSaverSettings(store, settings), std::nullopt);
  EXPECT_EQ(replacements, 1);
  EXPECT_EQ(FileContents(),
            "[Settings]\nGenSpeed=5\nAlgorithm=2\nSolveSpeed=2\nShowSolve=True\n"
            "ShowBackTracks=True\nIgnoreMouse=True\nMaxCellSize=40\nMinCellSize=2\n");
}

// A refused write says where and why, in words from the system.
TEST_F(IniStoreTest, FailedWriteNamesTheFileAndTheReason) {
  WriteFile("[Settings]\nGenSpeed=7\n");
  IniFileStore store(file, [](IniFileStore::Step s) { return s == IniFileStore::Step::WriteTemp; });
  const SettingText value{"GenSpeed", "3"};
  const std::optional<StoreFailure> failure =
      store.WriteSettings(kApplication, kSection, std::span(&value, 1));
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->where, file.string());
  EXPECT_EQ(failure->reason, std::string("cannot write: ") + std::strerror(EIO));
}

// Temporary files of writers that died are removed by the next write; one whose writer still
// holds its lock, and files that only look alike, stay.
TEST_F(IniStoreTest, NextWriteRemovesOnlyTheTemporaryFilesOfDeadWriters) {
  WriteFile("[Settings]\nGenSpeed=7\n");
  const fs::path dir = file.parent_path();
  for (const char* name : {".Quorvel.ini.aaaaaa.saving", ".Quorvel.ini.bbbbbb.saving"}) {
    std::ofstream(dir / name) << "[Settings]\nGenSpeed=1";
  }
  const fs::path live = dir / ".Quorvel.ini.cccccc.saving";
  std::ofstream(live) << "half";
  const int live_fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live_fd, 0);
  // A lock on another open file description, as a writer in another process holds it.
  ASSERT_EQ(::flock(live_fd, LOCK_EX), 0);
  for (const char* name : {".Quorvel.ini.backup", "Quorvel.ini.old", ".Quorvel.ini.dddddd.kept"}) {
    std::ofstream(dir / name) << "mine";
  }
  IniFileStore store(file);
  ASSERT_TRUE(Write(store, "GenSpeed", "3"));
  ::close(live_fd);
  std::vector<std::string> names = FolderEntries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".Quorvel.ini.backup", ".Quorvel.ini.cccccc.saving",
                                             ".Quorvel.ini.dddddd.kept", "Quorvel.ini",
                                             "Quorvel.ini.old"}));
}

// A run's own values laid over the file: still one reading of the file per load.
TEST_F(IniStoreTest, OverlayOnTheFileReadsItOncePerLoad) {
  WriteFile("[Settings]\nGenSpeed=7\nAlgorithm=2\n");
  int reads = 0;
  IniFileStore file_store(file, [&](IniFileStore::Step step) {
    reads += step == IniFileStore::Step::ReadFile;
    return false;
  });
  OverlayStore overlay(file_store, {{"GenSpeed", "3"}});
  SaverSettings settings;
  settings.RunMode = ModeSaver;
  ReadSaverSettings(overlay, settings);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(settings.GenSpeed, 3.0F);
  EXPECT_EQ(settings.Algorithm, 2);
}

}  // namespace
}  // namespace quorvel
