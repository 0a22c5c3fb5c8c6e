/*
 * Classifies paths and creates missing directories. makeDirectoryPath works through the cut points
 * shortest first, because a parent must exist before its child can be made, and finishes with the
 * whole path, which is never among the cuts.
 */
#include "desktop/directories.h"

#include <string>

#include "platform/desktop.h"

namespace sl::desktop {
namespace {

constexpr bool isSeparator(char c) { return c == '/' || c == '\\'; }

void makeIfMissing(const std::string& path) {
  if (!platform::pathExists(path.c_str())) platform::makeDirectory(path.c_str());
}

}  // namespace

int directoryOrFile(const char* path) {
  switch (platform::pathKind(path)) {
    case platform::PathKind::directory:
      return 0;
    case platform::PathKind::file:
      return 1;
    case platform::PathKind::other:
      break;
  }
  return -1;
}

std::vector<std::size_t> directoryCutPoints(std::string_view path) {
  std::vector<std::size_t> cuts;
  // The bound leaves out a trailing separator. For a/b//c the cuts are 2 and 4, giving a/ and
  // a/b/.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (!isSeparator(path[i])) continue;
    cuts.push_back(i + 1);
    ++i;
  }
  return cuts;
}

void makeDirectoryPath(const char* path) {
  if (platform::pathExists(path)) return;
  const std::string whole(path);
  for (const std::size_t cut : directoryCutPoints(whole)) makeIfMissing(whole.substr(0, cut));
  makeIfMissing(whole);
}

}  // namespace sl::desktop
