// A small scene on disk for the command line's tests: a flat scalp of 4 x 4
// quads and a straight hair standing on each quad, as OBJ and .hair files in
// a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/cli/hair_inputs.h"

namespace sl::cli {

struct RunResult {
  int code = 0;
  std::string out, err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Each argument with "@/" at its start taken as a file in the folder.
  RunResult run(const std::vector<std::string>& args) const;
  std::filesystem::path file(const std::string& name) const { return folder_ / name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

  MeshShape scalp_;
  std::vector<Strand> hairs_;

 private:
  std::filesystem::path folder_;
};

}  // namespace sl::cli
