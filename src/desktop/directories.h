// Telling a directory from a file, and creating a directory path.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sl::desktop {

// 0 a directory, 1 a regular file, -1 anything else or nothing there.
int directoryOrFile(const char* path);

// The lengths of the prefixes that end at a separator ('/' or '\\')
// followed by another character, shortest first; the character after a
// separator never ends one, so a doubled separator cuts once.
std::vector<std::size_t> directoryCutPoints(std::string_view path);

// Unless the path exists, creates each missing prefix from the shortest,
// then the whole path. Failures are not reported: the longer prefixes then
// fail as well.
void makeDirectoryPath(const char* path);

}  // namespace sl::desktop
