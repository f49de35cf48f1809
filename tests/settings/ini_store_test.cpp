#include "settings/ini_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/readers.h"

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

}  // namespace
}  // namespace quorvel
