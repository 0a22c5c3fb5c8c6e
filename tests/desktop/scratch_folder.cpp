/*
 * Supplies the current process id, which keeps the folder names of test processes running side by
 * side apart.
 */
#include "tests/desktop/scratch_folder.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace sl::test {

long ScratchFolder::processId() {
#if defined(_WIN32)
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

}  // namespace sl::test
