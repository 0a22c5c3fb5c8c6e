// Where the command line finds the shipped library: beside the program
// first (an installed or copied program with its library), then in ../lib
// from it (an installed tree: bin/strandloom, lib/libstrandloom64.so), then
// the build's own path.
#pragma once

#include <filesystem>
#include <string>

namespace sl::cli {

// `built` is the build's path to the library; its file name is the name
// looked for beside the program in `programFolder`.
std::string libraryFor(const std::filesystem::path& programFolder, const std::string& built);

// The folder of the running program, or empty when the system does not say.
std::filesystem::path runningProgramFolder();

}  // namespace sl::cli
