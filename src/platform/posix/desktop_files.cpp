// File status, existence and directory creation through POSIX. The add-on
// writes Windows-style paths too, so a backslash is a separator here as
// well (a name holding one cannot be reached this way).
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/desktop.h"

namespace sl::platform {
namespace {

std::string nativePath(const char* path) {
  std::string native(path);
  for (char& c : native) c = c == '\\' ? '/' : c;
  return native;
}

}  // namespace

PathKind pathKind(const char* path) {
  struct stat status{};
  if (stat(nativePath(path).c_str(), &status) != 0) return PathKind::other;
  if (S_ISDIR(status.st_mode)) return PathKind::directory;
  if (S_ISREG(status.st_mode)) return PathKind::file;
  return PathKind::other;
}

bool pathExists(const char* path) { return access(nativePath(path).c_str(), F_OK) == 0; }

bool makeDirectory(const char* path) { return mkdir(nativePath(path).c_str(), 0777) == 0; }

}  // namespace sl::platform
