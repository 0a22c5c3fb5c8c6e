// strandloom_fuzz: seeded, structure-aware fuzzing of the library's export
// families. Every case is one seed: it picks a family and a host build and
// draws its records and calls from the seed, in a child process of its own
// with a time and a memory limit. A finding is a case that faulted, hung,
// failed a check, ran out of memory or flooded the console; it is printed
// with its seed, which `--seed` runs again in the foreground.
//
//   strandloom_fuzz --seeds 1-2000 [--jobs N] [--max-seconds S]
//   strandloom_fuzz --seconds S [--jobs N] [--start SEED]
//   strandloom_fuzz --seed SEED
// --family NAME runs only the seeds that pick that family.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_build.h"
#include "support/host_build_scope.h"
#include "tools/fuzz/fuzz_families.h"

namespace {
using namespace sl;
using Clock = std::chrono::steady_clock;

constexpr unsigned kCaseSeconds = 10;
constexpr rlim_t kCaseHeadroom = rlim_t{1} << 30;  // bytes a case may map beyond the driver
constexpr off_t kConsoleLimit = off_t{4} << 20;     // more output than this is a flood

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The family and host build of a seed, and the generator its case draws from.
struct CaseOf {
  const fuzz::Family* family;
  host::HostBuild build;
  fuzz::Rng rng;
};

CaseOf caseOf(std::uint64_t seed) {
  fuzz::Rng rng(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull);
  const auto all = fuzz::families();
  const fuzz::Family* family = &all[rng() % all.size()];
  const host::HostBuild build = hostbuild::kServedBuilds[rng() % std::size(hostbuild::kServedBuilds)];
  return {family, build, rng};
}

// "2.80", "3.4", "4.2", ...: the build's name without "Blender ".
const char* buildName(host::HostBuild build) { return host::hostBuildName(build) + std::strlen("Blender "); }

void runCase(std::uint64_t seed) {
  CaseOf c = caseOf(seed);
  const hostbuild::HostBuildScope scope(c.build);
  c.family->run(c.rng);
}

// What the process maps now, in bytes: the address space, or under the
// sanitizer (whose shadow is address space of its own) the data segment.
rlim_t mappedNow() {
  std::ifstream status("/proc/self/status");
  const std::string key = kSanitized ? "VmData:" : "VmSize:";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(key.size()))) * 1024;
  }
  return 0;
}

[[noreturn]] void childCase(std::uint64_t seed, const std::string& output) {
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  signal(SIGXFSZ, SIG_IGN);  // a flood stops at the limit instead of ending the case
  const rlimit file{static_cast<rlim_t>(kConsoleLimit), static_cast<rlim_t>(kConsoleLimit)};
  setrlimit(RLIMIT_FSIZE, &file);
  const rlim_t memory = mappedNow() + kCaseHeadroom;
  const rlimit both{memory, memory};
  setrlimit(kSanitized ? RLIMIT_DATA : RLIMIT_AS, &both);
  alarm(kCaseSeconds);
  runCase(seed);
  std::fflush(nullptr);
  _exit(0);
}

std::string readHead(const std::string& path, std::size_t most) {
  std::ifstream in(path, std::ios::binary);
  std::string text(most, '\0');
  in.read(text.data(), static_cast<std::streamsize>(most));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

off_t sizeOf(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// Why a case is a finding, or nothing for a case that passed.
std::optional<std::string> verdict(int status, const std::string& output) {
  const off_t size = sizeOf(output);
  const std::string head = readHead(output, 1 << 20);
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGALRM) return "hang: no answer within " + std::to_string(kCaseSeconds) + " s";
    return std::string("crash: signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == fuzz::kCheckFailed) return "check failed";
  if (code != 0) return "exit status " + std::to_string(code) + (kSanitized ? " (sanitizer)" : "");
  if (head.find("bad_alloc") != std::string::npos) return "memory: an allocation beyond the case's limit";
  if (size >= kConsoleLimit) return "flood: " + std::to_string(kConsoleLimit >> 20) + " MB of console output";
  return std::nullopt;
}

struct Options {
  std::uint64_t first = 1, last = 0;  // a fixed seed list, when last >= first
  double seconds = 0;                 // or a run of this long from `first`
  double maxSeconds = 0;              // stop issuing cases after this long
  int jobs = 2;
  std::optional<std::uint64_t> one;   // run one seed in the foreground
  std::optional<std::string> family;  // only the seeds of this family
};

std::uint64_t number(const char* text) { return std::strtoull(text, nullptr, 0); }

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--seeds") {
      const std::string range = value;
      const auto dash = range.find('-');
      o.first = number(range.substr(0, dash).c_str());
      o.last = dash == std::string::npos ? o.first : number(range.substr(dash + 1).c_str());
      ++i;
    } else if (a == "--seconds") {
      o.seconds = std::atof(value), ++i;
    } else if (a == "--max-seconds") {
      o.maxSeconds = std::atof(value), ++i;
    } else if (a == "--jobs") {
      o.jobs = std::max(1, std::atoi(value)), ++i;
    } else if (a == "--start") {
      o.first = number(value), ++i;
    } else if (a == "--seed") {
      o.one = number(value), ++i;
    } else if (a == "--family") {
      o.family = value, ++i;
    } else {
      std::fprintf(stderr, "strandloom_fuzz: unknown option %s\n", a.c_str());
      std::exit(2);
    }
  }
  return o;
}

struct Running {
  std::uint64_t seed;
  std::string output;
};

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  if (o.one) {
    const CaseOf c = caseOf(*o.one);
    std::printf("seed %llu: family %s, host build %s\n", static_cast<unsigned long long>(*o.one), c.family->name,
                buildName(c.build));
    fuzz::setVerbose(true);
    runCase(*o.one);
    std::printf("passed\n");
    return 0;
  }
  char folderTemplate[] = "/tmp/strandloom-fuzz-XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (folder == nullptr) return 2;

  const auto start = Clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  const bool fixedList = o.last >= o.first && o.seconds == 0;
  std::uint64_t next = o.first;
  const auto moreToIssue = [&] {
    if (o.maxSeconds > 0 && elapsed() >= o.maxSeconds) return false;
    return fixedList ? next <= o.last : elapsed() < o.seconds;
  };

  std::map<pid_t, Running> running;
  std::map<std::string, std::uint64_t> perFamily;
  std::uint64_t cases = 0, findings = 0;
  while (moreToIssue() || !running.empty()) {
    while (moreToIssue() && static_cast<int>(running.size()) < o.jobs) {
      const std::uint64_t seed = next++;
      if (o.family && *o.family != caseOf(seed).family->name) continue;
      const std::string output = std::string(folder) + "/case" + std::to_string(seed) + ".out";
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid < 0) return 2;
      if (pid == 0) childCase(seed, output);
      running[pid] = {seed, output};
    }
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    const auto it = running.find(done);
    if (it == running.end()) continue;
    const Running r = it->second;
    running.erase(it);
    const CaseOf c = caseOf(r.seed);
    ++cases;
    ++perFamily[c.family->name];
    if (const auto why = verdict(status, r.output)) {
      ++findings;
      std::string tail = readHead(r.output, 1 << 20);
      if (tail.size() > 1500) tail = tail.substr(tail.size() - 1500);
      std::printf("FINDING seed %llu (family %s, host build %s): %s\n  again: strandloom_fuzz --seed %llu\n%s\n",
                  static_cast<unsigned long long>(r.seed), c.family->name, buildName(c.build), why->c_str(),
                  static_cast<unsigned long long>(r.seed), tail.c_str());
    }
    std::remove(r.output.c_str());
  }
  rmdir(folder);

  std::printf("strandloom_fuzz: %llu cases in %.1f s on %d jobs (seeds %llu to %llu), %llu findings;",
              static_cast<unsigned long long>(cases), elapsed(), o.jobs, static_cast<unsigned long long>(o.first),
              static_cast<unsigned long long>(next - 1), static_cast<unsigned long long>(findings));
  for (const auto& [name, n] : perFamily) std::printf(" %s %llu", name.c_str(), static_cast<unsigned long long>(n));
  std::printf("\n");
  return findings == 0 ? 0 : 1;
}
