// File status, existence and directory creation through the C runtime.
#include <direct.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/desktop.h"

namespace sl::platform {

PathKind pathKind(const char* path) {
  struct _stat status{};
  if (_stat(path, &status) != 0) return PathKind::other;
  if ((status.st_mode & _S_IFDIR) != 0) return PathKind::directory;
  if ((status.st_mode & _S_IFREG) != 0) return PathKind::file;
  return PathKind::other;
}

bool pathExists(const char* path) { return _access(path, 0) == 0; }

bool makeDirectory(const char* path) { return _mkdir(path) == 0; }

}  // namespace sl::platform
