// strandloom, the command line: a scalp mesh and its hairs made into hair
// cards through the shipped library's exports, in the add-on's order of
// calls, and written as OBJ or binary glTF, with an optional preview
// picture. See usage() for the options.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sl::cli {

// Exit codes: the run worked; an input or the run failed; the command line
// itself is wrong.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line of `args` (without the program name). The summary
// goes to `out`, progress and errors to `err`; the library's console lines
// go to standard error, or nowhere with --quiet. `library` is the library
// file used unless --library names another.
int runCommandLine(const std::vector<std::string>& args, const std::string& library, std::ostream& out,
                   std::ostream& err);

std::string usage();

}  // namespace sl::cli
