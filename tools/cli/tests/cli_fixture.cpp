/*
 * Gives each test a folder of its own holding a small scene, and runs the command line inside the
 * test process on files in it. SetUp keeps the scene in scalp_ and hairs_ and writes the same
 * shapes to disk, so tests can compare outputs with them. run, read and write resolve names
 * against folder_, so they work only after SetUp.
 */
#include "tools/cli/tests/cli_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/cli/command_line.h"

namespace sl::cli {

void CliTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterised tests have slashes in their names, which would otherwise become subfolders.
  std::replace(name.begin(), name.end(), '/', '_');
  // The process id keeps test processes running side by side apart.
  folder_ = std::filesystem::temp_directory_path() / ("strandloom_cli_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);

  scalp_ = hostbuild::gridShape(4, 4, 0.25f);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const float cx = 0.25f * static_cast<float>(x) + 0.125f, cy = 0.25f * static_cast<float>(y) + 0.1f;
      hairs_.push_back(hostbuild::straightStrand({cx, cy, 0.0f}, {cx + 0.05f, cy, 0.6f}, 6));
    }
  }
  std::ostringstream scalp, hairs, hairFile;
  writeScalpObj(scalp, scalp_);
  writeHairObj(hairs, hairs_);
  writeHairFile(hairFile, {hairs_, {}, {}, {}, "a test scene"});
  write("scalp.obj", scalp.str());
  write("hairs.obj", hairs.str());
  write("hairs.hair", hairFile.str());
}

void CliTest::TearDown() { std::filesystem::remove_all(folder_); }

RunResult CliTest::run(const std::vector<std::string>& args) const {
  std::vector<std::string> resolved;
  // "@/out.obj" becomes a path in the folder; "--columns" passes unchanged.
  for (const std::string& a : args) resolved.push_back(a.starts_with("@/") ? (folder_ / a.substr(2)).string() : a);
  std::ostringstream out, err;
  const int code = runCommandLine(resolved, STRANDLOOM_LIBRARY_PATH, out, err);
  return {code, out.str(), err.str()};
}

void CliTest::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

std::string CliTest::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace sl::cli
