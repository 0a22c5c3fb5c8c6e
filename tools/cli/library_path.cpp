/*
 * Looks for a library under the build's file name, first in and then near a given program folder,
 * and reads that folder from Linux's /proc.
 */
#include "tools/cli/library_path.h"

#include <system_error>

namespace sl::cli {

namespace fs = std::filesystem;

std::string libraryFor(const fs::path& programFolder, const std::string& built) {
  if (programFolder.empty()) return built;
  const fs::path name = fs::path(built).filename();
  for (const fs::path& candidate : {programFolder / name, programFolder / ".." / "lib" / name}) {
    // With an error code, a candidate that cannot be examined counts as absent instead of
    // throwing.
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
  }
  return built;
}

fs::path runningProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

}  // namespace sl::cli
