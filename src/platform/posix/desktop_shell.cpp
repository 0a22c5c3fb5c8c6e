// Shell opening through xdg-open, found on the PATH and started detached:
// the opener runs in a grandchild of its own session, so the host neither
// waits for it nor leaves a zombie behind. The target is one argument of its
// own, never part of a command line.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace sl::platform {
namespace {

constexpr std::intptr_t kStarted = 42;
constexpr std::intptr_t kNoHandler = 31;  // ShellExecute's "no association"
constexpr std::intptr_t kNotStarted = 8;  // ShellExecute's "out of memory"

bool isExecutableFile(const std::string& path) {
  struct stat status{};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program's path in the first PATH folder that holds it; empty when
// none does. Empty and relative PATH entries are passed over.
std::string findOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty() || folder.front() != '/') continue;
    std::string candidate(folder);
    candidate += '/';
    candidate += program;
    if (isExecutableFile(candidate)) return candidate;
  }
  return {};
}

// Only async-signal-safe calls after fork: the host may run threads.
bool spawnDetached(const char* const* argv) {
  const DesktopObserver* observer = desktopObserver();
  if (observer != nullptr && observer->spawnDetached != nullptr) return observer->spawnDetached(observer->ctx, argv);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    const pid_t opener = fork();
    if (opener == 0) {
      execv(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A target that starts with '-' would reach the opener as one of its options:
// as a relative path it is the same file behind "./".
std::string targetArgument(const char* target) {
  const std::string_view given = target != nullptr ? target : "";
  return given.starts_with('-') ? "./" + std::string(given) : std::string(given);
}

}  // namespace

std::intptr_t shellOpen(const char*, const char* target, ShowCommand) {
  const std::string opener = findOnPath("xdg-open");
  if (opener.empty()) return kNoHandler;
  const std::string argument = targetArgument(target);
  const char* const argv[] = {opener.c_str(), argument.c_str(), nullptr};
  return spawnDetached(argv) ? kStarted : kNotStarted;
}

}  // namespace sl::platform
