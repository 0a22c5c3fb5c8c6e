// strandloom_call_order: the add-on's whole call order on hair samples of
// several sizes, through the exports of the shipped library file as the
// add-on calls them, with one labelled line per size and stage and the
// growth of each stage from one size to the next.
//
//   strandloom_call_order [--library FILE] [--today FILE] [--threads LIST] [--sizes LIST] [--runs N]
//                         [--host-build VERSION] [--digest 1]
//
// LIST is a comma-separated list of demo, 3k, 10k, 100k or HAIRSxKEYSxFACES
// (default: all four named sizes). Every run grows a fresh sample and starts
// from dropped hair state, so that each run does the work of the first
// request; a size reports the median of its runs. Small sizes run five
// times, 10k three times and anything of 50k hairs or more once (--runs sets
// one count for all). --threads lists the thread counts to run at (0 for
// the machine's hardware threads; default 1,0); a run on one thread keeps
// to the core the process starts on, one on more is free to use them all.
// --today adds another library file (the build before a change) at one
// thread. The runs of the libraries and counts alternate, one of each in
// turn, so that a machine whose speed changes over the runs treats them
// alike, after one run of the first that counts for none. The library's
// console lines go to /dev/null while it runs. --host-build names the served
// host build (280, 304, 402, 405 or 500; default 280) whose record layouts the
// sample is built in and the libraries read by; a --today library that
// cannot be told one reads only 2.80's and is left out of the others.
// --digest 1 reads every run's strip mesh and index lists back and hashes
// them: each run of every library and thread count must give the bytes of
// the first, and the digest is printed with each size (the reading and
// hashing lie outside the stage times).
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "host/host_build.h"
#include "host/mesh_view.h"
#include "host/records.h"
#include "tools/sample/call_order.h"
#include "tools/sample/export_library.h"
#include "tools/sample/hair_sample.h"
#include "tools/sample/strip_mesh.h"

namespace {

using namespace sl::sample;

struct NamedSize {
  std::string name;
  SampleSize size;
};

struct Options {
  std::string library = STRANDLOOM_LIBRARY_PATH;
  std::optional<std::string> today;
  std::vector<int> threads{1, 0};
  std::vector<NamedSize> sizes;
  std::optional<int> runs;
  std::int32_t hostVersion = 280;
  bool digest = false;
};

std::optional<std::vector<int>> threadList(const std::string& list);

std::optional<int> countOf(std::string_view text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least) return std::nullopt;
  return value;
}

// HAIRSxKEYSxFACES, with the least counts the sample can grow.
std::optional<SampleSize> customSize(std::string_view text) {
  const std::size_t first = text.find('x');
  const std::size_t second = first == std::string_view::npos ? first : text.find('x', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto hairs = countOf(text.substr(0, first), 5);
  const auto keys = countOf(text.substr(first + 1, second - first - 1), 2);
  const auto faces = countOf(text.substr(second + 1), 6);
  if (!hairs || !keys || !faces) return std::nullopt;
  return SampleSize::of(*hairs, *keys, *faces);
}

// The bundled sample, and the sizes of a character's hair that the library
// is measured at: hairs x keys on a scalp of about that many faces.
std::optional<NamedSize> sizeNamed(const std::string& name) {
  if (name == "demo") return NamedSize{name, SampleSize{}};
  if (name == "3k") return NamedSize{name, SampleSize::of(3000, 12, 3000)};
  if (name == "10k") return NamedSize{name, SampleSize::of(10000, 20, 10000)};
  if (name == "100k") return NamedSize{name, SampleSize::of(100000, 20, 50000)};
  if (const auto custom = customSize(name)) return NamedSize{name, *custom};
  return std::nullopt;
}

std::optional<std::vector<NamedSize>> sizeList(const std::string& list) {
  std::vector<NamedSize> sizes;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    const auto size = sizeNamed(list.substr(start, end - start));
    if (!size) return std::nullopt;
    sizes.push_back(*size);
    start = end + 1;
  }
  return sizes;
}

std::optional<std::vector<int>> threadList(const std::string& list) {
  std::vector<int> threads;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    const auto count = countOf(std::string_view(list).substr(start, end - start), 0);
    if (!count) return std::nullopt;
    threads.push_back(*count);
    start = end + 1;
  }
  return threads;
}

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  std::string sizes = "demo,3k,10k,100k";
  if (argc % 2 == 0) return std::nullopt;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--library") {
      options.library = value;
    } else if (flag == "--today") {
      options.today = value;
    } else if (flag == "--threads") {
      auto threads = threadList(value);
      if (!threads) return std::nullopt;
      options.threads = std::move(*threads);
    } else if (flag == "--sizes") {
      sizes = value;
    } else if (flag == "--host-build") {
      const auto version = countOf(value, 0);
      if (!version || !host::hostBuildOfVersion(*version)) return std::nullopt;
      options.hostVersion = *version;
    } else if (flag == "--digest") {
      if (value != "0" && value != "1") return std::nullopt;
      options.digest = value == "1";
    } else if (flag == "--runs") {
      options.runs = countOf(value, 1);
      if (!options.runs) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  auto list = sizeList(sizes);
  if (!list) return std::nullopt;
  options.sizes = std::move(*list);
  return options;
}

int runsFor(const SampleSize& size, const Options& options) {
  if (options.runs) return *options.runs;
  if (size.hairs >= 50000) return 1;
  return size.hairs >= 10000 ? 3 : 5;
}

// One run: a fresh sample, no hair state left from an earlier run, and the
// full request on both of its systems. The stage times are those of both
// systems together.
struct Run {
  StageTimes times;
  std::vector<MeshCounts> built;
  std::uint64_t digest = 0;
};

// A 64-bit hash over bytes, eight at a time (FNV-1a's constants over words),
// with the length mixed in.
struct Digest {
  std::uint64_t value = 1469598103934665603ull;
  template <class T>
  void add(const std::vector<T>& items) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(items.data());
    const std::size_t n = items.size() * sizeof(T);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      value = (value ^ word) * 1099511628211ull;
    }
    for (; i < n; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    value = (value ^ n) * 1099511628211ull;
  }
};

void addRequest(Digest& digest, const RequestResult& result) {
  const StripMeshData mesh = meshDataOf(result);
  digest.add(mesh.positions);
  digest.add(mesh.loopVertices);
  digest.add(mesh.loopUVs);
  digest.add(mesh.polygons);
  for (const auto* list : {&result.lists.roots, &result.lists.tips, &result.lists.firstRow, &result.lists.secondRow})
    digest.add(*list);
}

Run runOnce(const ExportTable& exports, const SampleSize& size, bool digest = false) {
  HairSample sample(size);
  exports.dropHairState();
  Run run;
  Digest bytes;
  for (HairSystemSample& system : sample.systems()) {
    const RequestResult result = runTypicalRequest(exports, sample, system);
    if (result.updated != result.built || result.movedVertices == 0)
      throw std::runtime_error(system.name + ": the position update did not move the strips in place");
    run.times += result.times;
    run.built.push_back(result.built);
    if (digest) addRequest(bytes, result);
  }
  run.digest = bytes.value;
  exports.dropHairState();
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double wholeRequest(const StageTimes& times) {
  double total = 0.0;
  for (const double s : times.seconds) total += s;
  return total;
}

// The median of every stage, and of the whole request, over the runs.
struct SizeResult {
  NamedSize size;
  int runs = 0;
  std::vector<MeshCounts> built;
  StageTimes stages;
  double total = 0.0;
  double fastest = 0.0;
  double slowest = 0.0;
  // Resident memory before the runs and the process's peak after them.
  double residentBefore = 0.0;
  double peakAfter = 0.0;
  std::optional<std::uint64_t> digest;
};

// The process's resident memory now, and its peak so far, in bytes.
double residentBytes() {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    long size = 0;
    if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2) pages = 0;
    std::fclose(statm);
  }
  return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return 1024.0 * static_cast<double>(usage.ru_maxrss);
}

// What a build hands the host: the strip mesh's vertex, edge, loop, polygon
// and loop UV arrays; from 4.0 on its positions, edge vertices, corner
// vertices and edges, UV map and face offsets.
double outputBytes(const std::vector<MeshCounts>& built) {
  namespace H = host;
  double bytes = 0.0;
  if (H::meshesAsAttributes()) {
    for (const MeshCounts& c : built) {
      bytes += static_cast<double>(c.vertices) * 3 * sizeof(float) +
               static_cast<double>(c.edges) * 2 * sizeof(std::int32_t) +
               static_cast<double>(c.loops) * (2 * sizeof(std::int32_t) + 2 * sizeof(float)) +
               static_cast<double>(c.polygons + 1) * sizeof(std::int32_t);
    }
    return bytes;
  }
  for (const MeshCounts& c : built) {
    bytes += static_cast<double>(c.vertices) * static_cast<double>(H::recordSize<H::MVert>()) +
             static_cast<double>(c.edges) * static_cast<double>(H::recordSize<H::MEdge>()) +
             static_cast<double>(c.loops) *
                 static_cast<double>(H::recordSize<H::MLoop>() + H::recordSize<H::MLoopUV>()) +
             static_cast<double>(c.polygons) * static_cast<double>(H::recordSize<H::MPoly>());
  }
  return bytes;
}

// One library at one thread count.
struct Variant {
  std::string label;
  const ExportTable* exports;
  int threads;  // 0: the hardware threads
};

// Keeps the process on one core for a run on one thread; lets it use every
// core it may for a run on more. The library's workers start on the first
// loop that uses them, with the mask of that moment.
class CoreMask {
 public:
  CoreMask() : cpu_(sched_getcpu()) { sched_getaffinity(0, sizeof(all_), &all_); }
  int cpu() const { return cpu_; }
  void forThreads(int threads) const {
    if (threads == 1 && cpu_ >= 0) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu_, &one);
      sched_setaffinity(0, sizeof(one), &one);
    } else {
      sched_setaffinity(0, sizeof(all_), &all_);
    }
  }

 private:
  int cpu_;
  cpu_set_t all_;
};

SizeResult summarise(const NamedSize& named, std::vector<Run> all, double residentBefore) {
  SizeResult result{named, static_cast<int>(all.size()), {}, {}, 0.0, 0.0, 0.0, residentBefore, 0.0, std::nullopt};
  result.built = all.front().built;
  for (std::size_t s = 0; s < kStageCount; ++s) {
    std::vector<double> stage;
    for (const Run& run : all) stage.push_back(run.times.seconds[s]);
    result.stages.seconds[s] = median(stage);
  }
  std::vector<double> totals;
  for (const Run& run : all) totals.push_back(wholeRequest(run.times));
  result.total = median(totals);
  result.fastest = *std::min_element(totals.begin(), totals.end());
  result.slowest = *std::max_element(totals.begin(), totals.end());
  result.peakAfter = peakResidentBytes();
  return result;
}

// The runs of every variant in turn, run by run; each variant must build
// the strips of the first.
std::vector<SizeResult> measure(const std::vector<Variant>& variants, const CoreMask& mask, const NamedSize& named,
                                int runs, bool digest) {
  const double residentBefore = residentBytes();
  // One run first that counts for none: the process's first touch of its
  // memory would fall on the first variant alone.
  mask.forThreads(variants.front().threads);
  if (variants.front().exports->setThreads != nullptr) variants.front().exports->setThreads(variants.front().threads);
  runOnce(*variants.front().exports, named.size);
  std::vector<std::vector<Run>> all(variants.size());
  for (int r = 0; r < runs; ++r) {
    for (std::size_t v = 0; v < variants.size(); ++v) {
      mask.forThreads(variants[v].threads);
      if (variants[v].exports->setThreads != nullptr) variants[v].exports->setThreads(variants[v].threads);
      all[v].push_back(runOnce(*variants[v].exports, named.size, digest));
      if (all[v].back().built != all.front().front().built)
        throw std::runtime_error(named.name + ", " + variants[v].label + ": a run built other strips");
      if (all[v].back().digest != all.front().front().digest)
        throw std::runtime_error(named.name + ", " + variants[v].label + ": a run built other bytes");
    }
  }
  std::vector<SizeResult> results;
  const std::uint64_t bytes = all.front().front().digest;
  for (std::vector<Run>& runsOfVariant : all) {
    results.push_back(summarise(named, std::move(runsOfVariant), residentBefore));
    if (digest) results.back().digest = bytes;
  }
  return results;
}

// A time with its unit, and the hairs it gets through per second.
void printLine(std::FILE* out, const std::string& size, const char* what, double seconds, int hairs) {
  std::fprintf(out, "[%s] %-34s %11.3f ms %14.0f hairs/s\n", size.c_str(), what, 1000.0 * seconds,
               seconds > 0.0 ? hairs / seconds : 0.0);
}

void printSize(std::FILE* out, const SizeResult& r) {
  const SampleSize& s = r.size.size;
  MeshCounts built;
  for (const MeshCounts& c : r.built) {
    built.vertices += c.vertices;
    built.polygons += c.polygons;
  }
  std::fprintf(out, "\n[%s] %d hairs x %d keys on %d scalp faces: %d vertices, %d polygons; median of %d run%s\n",
               r.size.name.c_str(), s.hairs, s.keys, s.faces(), built.vertices, built.polygons, r.runs,
               r.runs == 1 ? "" : "s");
  for (std::size_t st = 0; st < kStageCount; ++st)
    printLine(out, r.size.name, stageName(static_cast<Stage>(st)), r.stages.seconds[st], s.hairs);
  const double update = r.stages[Stage::positionUpdate];
  printLine(out, r.size.name, "full build (without the update)", r.total - update, s.hairs);
  // The host sizes the strip mesh itself; the rest is the library's.
  printLine(out, r.size.name, "full build, the library's stages", r.total - update - r.stages[Stage::sizeMesh],
            s.hairs);
  printLine(out, r.size.name, "whole call order", r.total, s.hairs);
  std::fprintf(out, "[%s] %-34s %11.3f ms .. %.3f ms\n", r.size.name.c_str(), "whole call order, fastest .. slowest",
               1000.0 * r.fastest, 1000.0 * r.slowest);
  std::fprintf(out, "[%s] %-34s %11.1f %%\n", r.size.name.c_str(), "position update / full build",
               100.0 * update / std::max(r.total - update, 1e-12));
  // The peak over the runs above what the process held before them: the
  // sample's own scene and host mesh included, so a bound from above.
  const double output = outputBytes(r.built);
  const double peak = std::max(r.peakAfter - r.residentBefore, 0.0);
  std::fprintf(out, "[%s] %-34s %11.1f MB\n", r.size.name.c_str(), "output (strip mesh arrays)", output / 1e6);
  std::fprintf(out, "[%s] %-34s %11.1f MB %13.2f x the output\n", r.size.name.c_str(), "peak memory of the runs",
               peak / 1e6, output > 0.0 ? peak / output : 0.0);
  if (r.digest) {
    std::fprintf(out, "[%s] %-34s %016llx (every run alike)\n", r.size.name.c_str(), "strip mesh and lists digest",
                 static_cast<unsigned long long>(*r.digest));
  }
}

// The first build alone (the add-on's operator: no position update follows),
// with the close-hair removal off and on, in alternating runs on fresh
// samples, so that both see the machine alike: the removal's cost is what
// the build with it takes beyond the build without.
struct RemovalResult {
  double off = 0.0;
  double on = 0.0;
  double stripBuildOff = 0.0;
  double stripBuildOn = 0.0;
  std::int32_t polygonsOff = 0;
  std::int32_t polygonsOn = 0;
};

struct BuildRun {
  double seconds = 0.0;
  double stripBuild = 0.0;
  std::int32_t polygons = 0;
};

BuildRun buildOnce(const ExportTable& exports, const SampleSize& size, bool removeClose) {
  HairSample sample(size, {{u8"bp删除相近毛", std::int32_t{removeClose ? 1 : 0}}});
  exports.dropHairState();
  StageObserver quiet;
  BuildRun run;
  for (HairSystemSample& system : sample.systems()) {
    const RequestResult result = runBuildRequest(exports, sample, system, false, quiet);
    run.seconds += wholeRequest(result.times);
    run.stripBuild += result.times[Stage::stripBuild];
    run.polygons += result.built.polygons;
  }
  exports.dropHairState();
  return run;
}

RemovalResult measureRemoval(const ExportTable& exports, const NamedSize& named, int runs) {
  std::vector<double> off, on, stripOff, stripOn;
  RemovalResult result;
  for (int r = 0; r < runs; ++r) {
    for (const bool removeClose : {false, true}) {
      const BuildRun run = buildOnce(exports, named.size, removeClose);
      (removeClose ? on : off).push_back(run.seconds);
      (removeClose ? stripOn : stripOff).push_back(run.stripBuild);
      (removeClose ? result.polygonsOn : result.polygonsOff) = run.polygons;
    }
  }
  result.off = median(off);
  result.on = median(on);
  result.stripBuildOff = median(stripOff);
  result.stripBuildOn = median(stripOn);
  return result;
}

void printRemoval(std::FILE* out, const NamedSize& named, const RemovalResult& r) {
  const std::string& size = named.name;
  const int hairs = named.size.hairs;
  printLine(out, size, "first build, removal off", r.off, hairs);
  printLine(out, size, "first build, removal on", r.on, hairs);
  printLine(out, size, "strip build, removal off", r.stripBuildOff, hairs);
  printLine(out, size, "strip build, removal on", r.stripBuildOn, hairs);
  std::fprintf(out, "[%s] %-34s %+11.1f %%   (%d of %d polygons kept)\n", size.c_str(), "close-hair removal adds",
               100.0 * (r.on - r.off) / std::max(r.off, 1e-12), r.polygonsOn, r.polygonsOff);
}

double ratio(double later, double earlier) { return earlier > 0.0 ? later / earlier : 0.0; }

void printGrowth(std::FILE* out, const SizeResult& from, const SizeResult& to) {
  const std::string label = from.size.name + " -> " + to.size.name;
  std::fprintf(out, "\n[%s] growth: hairs x%.2f, scalp faces x%.2f\n", label.c_str(),
               ratio(to.size.size.hairs, from.size.size.hairs), ratio(to.size.size.faces(), from.size.size.faces()));
  for (std::size_t st = 0; st < kStageCount; ++st) {
    std::fprintf(out, "[%s] %-34s x%.2f\n", label.c_str(), stageName(static_cast<Stage>(st)),
                 ratio(to.stages.seconds[st], from.stages.seconds[st]));
  }
  std::fprintf(out, "[%s] %-34s x%.2f\n", label.c_str(), "whole call order", ratio(to.total, from.total));
}

// The library's console lines go to standard output; the table goes to a
// stream of its own on the same file, and standard output to /dev/null.
std::FILE* tableStreamSilencingStdout() {
  std::fflush(stdout);
  std::FILE* table = fdopen(dup(STDOUT_FILENO), "w");
  if (table == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
    throw std::runtime_error("cannot set standard output aside");
  return table;
}

std::string threadLabel(int threads) {
  if (threads == 0) return "all threads (" + std::to_string(std::thread::hardware_concurrency()) + ")";
  return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

// The whole call order of every variant at every size, against the first.
void printComparison(std::FILE* out, const std::vector<Variant>& variants,
                     const std::vector<std::vector<SizeResult>>& results) {
  std::fprintf(out, "\nwhole call order (library stages), median ms, and the speed-up against %s\n",
               variants.front().label.c_str());
  for (const std::vector<SizeResult>& size : results) {
    const SizeResult& first = size.front();
    const double firstLibrary = first.total - first.stages[Stage::sizeMesh];
    for (std::size_t v = 0; v < variants.size(); ++v) {
      const SizeResult& r = size[v];
      const double library = r.total - r.stages[Stage::sizeMesh];
      std::fprintf(out, "[%s] %-34s %11.3f ms (%9.3f ms)  x%.2f\n", r.size.name.c_str(), variants[v].label.c_str(),
                   1000.0 * r.total, 1000.0 * library, library > 0.0 ? firstLibrary / library : 0.0);
    }
  }
}

// Tells the library the host build it reads by; a library that cannot be
// told reads 2.80's records only.
bool tellHostBuild(const ExportTable& exports, std::int32_t version) {
  if (exports.selectHostVersion == nullptr) return version == 280;
  return exports.selectHostVersion(version) == 1;
}

int run(const Options& options) {
  const CoreMask mask;
  std::FILE* out = tableStreamSilencingStdout();
  const host::HostBuild build = *host::hostBuildOfVersion(options.hostVersion);
  host::selectHostBuild(build);
  const ExportLibrary library(options.library);
  const ExportTable exports = library.exports();
  if (!tellHostBuild(exports, options.hostVersion)) throw std::runtime_error("the library does not serve that host build");
  std::optional<ExportLibrary> todayLibrary;
  ExportTable todayExports;
  std::vector<Variant> variants;
  std::fprintf(out, "host build: %s record layouts (--host-build %d)\n", host::hostBuildName(build),
               static_cast<int>(options.hostVersion));
  if (options.today) {
    todayLibrary.emplace(*options.today);
    todayExports = todayLibrary->exports();
    if (tellHostBuild(todayExports, options.hostVersion)) {
      variants.push_back({"today, 1 thread", &todayExports, 1});
    } else {
      std::fprintf(out, "today: %s left out, it reads only %s records\n", options.today->c_str(),
                   host::hostBuildName(host::HostBuild::blender280));
    }
  }
  for (int threads : options.threads) variants.push_back({threadLabel(threads), &exports, threads});
  std::fprintf(out, "strandloom call order: %s, one thread on cpu %d\n", options.library.c_str(), mask.cpu());
  if (!variants.empty() && variants.front().exports == &todayExports) {
    std::fprintf(out, "today: %s, one thread on cpu %d\n", options.today->c_str(), mask.cpu());
  }
  std::fprintf(out, "the runs alternate: ");
  for (const Variant& v : variants) std::fprintf(out, "%s%s", v.label.c_str(), &v == &variants.back() ? "\n" : ", ");
  std::fflush(out);

  std::vector<std::vector<SizeResult>> results;
  for (const NamedSize& size : options.sizes) {
    results.push_back(measure(variants, mask, size, runsFor(size.size, options), options.digest));
    for (std::size_t v = 0; v < variants.size(); ++v) {
      SizeResult shown = results.back()[v];
      shown.size.name += ", " + variants[v].label;
      printSize(out, shown);
    }
    // Close-hair removal off and on, for the library at the first count.
    const int threads = options.threads.front();
    mask.forThreads(threads);
    if (exports.setThreads != nullptr) exports.setThreads(threads);
    NamedSize removal = size;
    removal.name += ", " + threadLabel(threads);
    printRemoval(out, removal, measureRemoval(exports, size, runsFor(size.size, options)));
    std::fflush(out);
  }
  for (std::size_t v = 0; v < variants.size(); ++v) {
    for (std::size_t i = 1; i < results.size(); ++i) {
      SizeResult to = results[i][v];
      to.size.name += ", " + variants[v].label;
      printGrowth(out, results[i - 1][v], to);
    }
  }
  printComparison(out, variants, results);
  std::fclose(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
      std::fprintf(stderr,
                   "usage: %s [--library FILE] [--today FILE] [--threads 1,0] [--sizes demo,3k,10k,100k,HAIRSxKEYSxFACES] "
                   "[--runs N] [--host-build 280|304|402|405|500] [--digest 1]\n", argv[0]);
      return 2;
    }
    return run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strandloom_call_order: %s\n", e.what());
    return 1;
  }
}
