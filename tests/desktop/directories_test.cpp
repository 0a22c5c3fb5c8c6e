// Telling directories from files, and creating directory paths on the real
// file system of each platform, with either separator.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/directories.h"
#include "exports/exports.h"
#include "tests/desktop/scratch_folder.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

std::vector<std::string> prefixesOf(const std::string& path) {
  std::vector<std::string> prefixes;
  for (std::size_t cut : desktop::directoryCutPoints(path)) prefixes.push_back(path.substr(0, cut));
  return prefixes;
}

TEST(DirectoryPath, CutsAfterEverySeparatorThatIsFollowed) {
  struct Case {
    const char* path;
    std::vector<std::string> prefixes;
  };
  const Case cases[] = {
      {"D:\\a\\b\\c", {"D:\\", "D:\\a\\", "D:\\a\\b\\"}},
      {"D:\\a\\\\b", {"D:\\", "D:\\a\\"}},  // the doubled separator cuts once
      {"/tmp/x//y/", {"/", "/tmp/", "/tmp/x/"}},
      {"a/b\\c", {"a/", "a/b\\"}},
      {"name", {}},
      {"", {}},
      {"\\", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(prefixesOf(c.path), c.prefixes) << c.path;
}

TEST(DirectoryPath, CreatesEveryMissingLevelWithEitherSeparator) {
  test::ScratchFolder scratch("mkdir");
  const std::string base = scratch.text();
  test::Capture cap;
  建目录卩((base + "a\\b//c/d").c_str());
  EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "a" / "b" / "c" / "d"));
  // Nothing else appeared on the way: a doubled separator is no empty level.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(scratch.path()), {}), 4);
  建目录卩((base + "a\\b").c_str());  // already there: nothing happens
  EXPECT_EQ(cap.console(), "");
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(DirectoryPath, AFileInTheWayStopsTheLongerLevelsQuietly) {
  test::ScratchFolder scratch("blocked");
  std::ofstream(scratch.path() / "f") << "x";
  test::Capture cap;
  建目录卩((scratch.text() + "f/g/h").c_str());
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "f" / "g"));
  EXPECT_TRUE(std::filesystem::is_regular_file(scratch.path() / "f"));
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(DirectoryOrFile, TellsFoldersFromFilesAndMissingPaths) {
  test::ScratchFolder scratch("kind");
  std::ofstream(scratch.path() / "file.txt") << "x";
  std::filesystem::create_directory(scratch.path() / "sub");
  const std::string base = scratch.text();
  EXPECT_EQ(i目录丨文件((base + "sub").c_str()), 0);
  EXPECT_EQ(i目录丨文件((base + "file.txt").c_str()), 1);
  EXPECT_EQ(i目录丨文件((base + "missing").c_str()), -1);
  EXPECT_EQ(i目录丨文件((base + "sub\\..\\file.txt").c_str()), 1);  // Windows-style separators
}

// A null path is a plain answer to the question, a broken argument of the
// directory maker.
TEST(DirectoryOrFile, ANullPathAnswersMinusOneAndOnlyTheMakerReports) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"i目录丨文件", [] { EXPECT_EQ(i目录丨文件(nullptr), -1); }, 0},
      {"建目录卩", [] { 建目录卩(nullptr); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Capture cap;
    c.call();
    ASSERT_EQ(cap.boxes().size(), c.boxes);
    if (c.boxes > 0) {
      EXPECT_NE(cap.boxes()[0].body.find("path 二二 Ψ0"), std::string::npos);
    }
    EXPECT_EQ(cap.console(), "");
  }
}

}  // namespace
}  // namespace sl
