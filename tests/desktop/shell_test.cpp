// Opening folders and web pages: what reaches the shell, and the reports of
// a failure. The shell is answered by the test; nothing opens on the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "platform/desktop.h"
#include "tests/desktop/desktop_answer.h"
#include "tests/desktop/scratch_folder.h"
#include "tests/support/capture.h"

#if defined(_WIN32)
#include <windows.h>
#else
// Not on the Windows side: <chrono> holds text that code page 936 lacks.
#include <chrono>
#include <thread>
#endif

namespace sl {
namespace {

// Stands in for the shell, recording each request and answering with the
// result it is given.
class ShellAnswer {
 public:
  explicit ShellAnswer(std::intptr_t result) : result_(result) {}

  struct Request {
    std::string verb;
    std::vector<std::string> argv;  // the target, and for a spawn the program before it
    int showCommand = -1;
  };
  std::vector<Request> requests;
  bool spawnStarts = true;

 private:
  static std::intptr_t onShellExecute(void* ctx, platform::Handle owner, const char* verb, const char* target,
                                      int showCommand) {
    auto* self = static_cast<ShellAnswer*>(ctx);
    EXPECT_EQ(owner, nullptr);
    self->requests.push_back({verb, {target}, showCommand});
    return self->result_;
  }
  static bool onSpawn(void* ctx, const char* const* argv) {
    auto* self = static_cast<ShellAnswer*>(ctx);
    Request r;
    for (const char* const* a = argv; *a != nullptr; ++a) r.argv.push_back(*a);
    self->requests.push_back(r);
    return self->spawnStarts;
  }

  std::intptr_t result_;
  test::DesktopAnswerScope scope_{{nullptr, nullptr, &ShellAnswer::onShellExecute, &ShellAnswer::onSpawn, this}};
};

#if defined(_WIN32)

TEST(ShellOpen, FolderGoesToTheShellWithItsConsoleLine) {
  test::Capture cap;
  ShellAnswer shell(42);
  EXPECT_EQ(开1夹("C:\\Users\\a b", 1, 2, 3), 42);
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_EQ(shell.requests[0].verb, "open");
  EXPECT_EQ(shell.requests[0].argv, std::vector<std::string>{"C:\\Users\\a b"});
  EXPECT_EQ(shell.requests[0].showCommand, SW_SHOW);
  EXPECT_EQ(cap.console(), " s文件夹路径__= C:\\Users\\a b \n");
}

TEST(ShellOpen, WebPageOpensNormallyAndAFailureIsReportedNotFatal) {
  test::Capture cap;
  {
    ShellAnswer shell(33);
    开1网页("https://example.org/?a=1&b=2");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].verb, "open");
    EXPECT_EQ(shell.requests[0].showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(cap.takeConsole(), "");
    EXPECT_TRUE(cap.boxes().empty());
  }
  ShellAnswer failing(SE_ERR_NOASSOC);
  开1网页("https://example.org/");
  EXPECT_EQ(cap.takeConsole(), "★ 打开网页失败:https://example.org/,31\n");
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_NE(cap.boxes()[0].body.find("hRslt > (HINSTANCE)HINSTANCE_ERROR"), std::string::npos);
}

#else

// A PATH of one scratch folder, holding an xdg-open or not, for one test.
class ScratchPath {
 public:
  explicit ScratchPath(bool withOpener) : scratch_("path") {
    if (const char* old = std::getenv("PATH")) saved_ = old;
    if (withOpener) {
      const std::filesystem::path opener = scratch_.path() / "xdg-open";
      std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                               "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n";
      std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    // The stand-in comes first; the system folders give it its tools.
    const std::string tools = withOpener ? ":/usr/bin:/bin" : "";
    setenv("PATH", ("relative:" + scratch_.path().string() + tools).c_str(), 1);
  }
  ~ScratchPath() { setenv("PATH", saved_.c_str(), 1); }
  ScratchPath(const ScratchPath&) = delete;
  ScratchPath& operator=(const ScratchPath&) = delete;

  std::string opener() const { return (scratch_.path() / "xdg-open").string(); }
  std::filesystem::path opened() const { return scratch_.path() / "opened"; }

 private:
  test::ScratchFolder scratch_;
  std::string saved_;
};

TEST(ShellOpen, OpensThroughXdgOpenWithTheTargetAsOneArgument) {
  const ScratchPath path(true);
  test::Capture cap;
  ShellAnswer shell(0);
  const char* target = "/tmp/a b; rm -rf $HOME 'x'";
  EXPECT_GT(开1夹(target, 0, 0, 0), 32);
  开1网页("https://example.org/?a=1&b=2");
  ASSERT_EQ(shell.requests.size(), 2u);
  EXPECT_EQ(shell.requests[0].argv, (std::vector<std::string>{path.opener(), target}));
  EXPECT_EQ(shell.requests[1].argv, (std::vector<std::string>{path.opener(), "https://example.org/?a=1&b=2"}));
  EXPECT_EQ(cap.console(), std::string(" s文件夹路径__= ") + target + " \n");
  EXPECT_TRUE(cap.boxes().empty());

  // A relative path that looks like an option stays a path.
  开1夹("--help", 0, 0, 0);
  ASSERT_EQ(shell.requests.size(), 3u);
  EXPECT_EQ(shell.requests[2].argv, (std::vector<std::string>{path.opener(), "./--help"}));
}

TEST(ShellOpen, WithoutXdgOpenOrWhenItCannotStartBothReport) {
  test::Capture cap;
  ShellAnswer shell(0);
  {
    const ScratchPath path(false);
    EXPECT_LE(开1夹("/tmp", 0, 0, 0), 32);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_EQ(cap.takeConsole(), " s文件夹路径__= /tmp \n★ 打开文件夹失败:/tmp,31\n");
    开1网页("https://example.org/");
    EXPECT_EQ(cap.takeConsole(), "★ 打开网页失败:https://example.org/,31\n");
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_NE(cap.boxes()[0].body.find("hRslt > (HINSTANCE)HINSTANCE_ERROR"), std::string::npos);
  }
  const ScratchPath path(true);
  shell.spawnStarts = false;
  开1网页("https://example.org/");
  EXPECT_EQ(cap.takeConsole(), "★ 打开网页失败:https://example.org/,8\n");
  EXPECT_EQ(cap.boxes().size(), 2u);
}

// The real detached start, with a stand-in xdg-open that only writes down
// its arguments.
TEST(ShellOpen, StartsTheOpenerDetachedWithoutWaitingForIt) {
  const ScratchPath path(true);
  test::Capture cap;
  开1网页("https://example.org/a b");
  for (int i = 0; i < 500 && !std::filesystem::exists(path.opened()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream opened(path.opened());
  std::string line;
  ASSERT_TRUE(std::getline(opened, line));
  EXPECT_EQ(line, "https://example.org/a b");
  EXPECT_FALSE(std::getline(opened, line));
  EXPECT_EQ(cap.console(), "");
}

#endif

TEST(ShellOpen, NullTargetsAreReported) {
  test::Capture cap;
  ShellAnswer shell(42);
  EXPECT_EQ(开1夹(nullptr, 0, 0, 0), 0);
  开1网页(nullptr);
  EXPECT_TRUE(shell.requests.empty());
  EXPECT_EQ(cap.boxes().size(), 2u);
}

}  // namespace
}  // namespace sl
