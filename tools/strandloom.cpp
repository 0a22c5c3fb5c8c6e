// strandloom: hair cards from a scalp and its hairs on the command line,
// through the shipped library's exports. `strandloom --help` tells how.
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/cli/library_path.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string library = sl::cli::libraryFor(sl::cli::runningProgramFolder(), STRANDLOOM_LIBRARY_PATH);
  return sl::cli::runCommandLine(args, library, std::cout, std::cerr);
}
