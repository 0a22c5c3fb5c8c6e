/*
 * Runs one strandloom command from its arguments to an exit status. runCommandLine parses them
 * into checked Options, then writes the bundled sample or makes one run of the cards. Such a run
 * settles targets, settings and console log first, then reads the inputs and checks the hairs, has
 * the library build the strips, writes the files and swaps them in. Faults travel as exceptions to
 * runCommandLine, where failed() reports them: one found while parsing gives the usage status, a
 * later one the failed status. Progress and warnings go to the error stream, which leaves the
 * output stream to the summary.
 */
#include "tools/cli/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iomanip>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>

#include "tools/cli/card_outputs.h"
#include "tools/cli/hair_checks.h"
#include "tools/cli/hair_inputs.h"
#include "tools/cli/output_files.h"
#include "tools/cli/preview.h"
#include "tools/cli/strip_settings.h"
#include "tools/sample/call_order.h"
#include "tools/sample/export_library.h"
#include "tools/sample/strip_mesh.h"

namespace sl::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fault of the command line itself.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fault of an input or of the run.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Created by whichever sample option comes first, so the folder is still empty when just the
// counts were given; checkOptions refuses that. Counts left unset keep the sample's own defaults.
struct SampleRequest {
  fs::path folder;
  std::optional<int> hairs, keys, faces;
};

constexpr std::uint64_t kDefaultSeed = 1;

// Filled in by parseArguments and only read by the run. An unset optional means the option was not
// given, and the code that uses it supplies the default.
struct Options {
  bool help = false;
  std::vector<std::string> inputs;
  fs::path output;
  std::optional<fs::path> settingsFile, weightsFile, preview;
  // Strip settings in command-line order, with nullopt as the value of a setting that takes none.
  std::vector<std::pair<std::string, std::optional<std::string>>> settingOptions;
  bool withScalp = false, quiet = false, verbose = false, json = false;
  std::optional<int> threads;
  // Seeds the library's random draws (random sides, closed strips), so that
  // the same inputs give the same files run after run.
  std::uint64_t seed = kDefaultSeed;
  std::optional<fs::path> logFile;
  std::optional<UpAxis> up;
  std::optional<double> maxHairLength, rootTolerance;
  std::string library;
  std::optional<SampleRequest> sample;
};

// ---- Arguments

std::string lowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char from a non-ASCII name can have. "Cards.GLB" gives ".glb"; a name without an
  // extension gives an empty string.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

int sampleCount(const std::string& option, const std::string& text, int least) {
  int value = 0;
  // from_chars skips no leading space or plus sign, and `end` must reach the end of the text, so
  // "12x" and "1.5" are refused. A negative number does parse and then fails the range check
  // below.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw UsageError(option + ": \"" + text + "\" is not a whole number");
  if (value < least) throw UsageError(option + ": " + text + " is out of range (" + std::to_string(least) + " or more)");
  return value;
}

std::uint64_t seedOf(const std::string& option, const std::string& text) {
  std::uint64_t value = 0;
  // from_chars reads no minus sign into an unsigned type, so "-1" is refused as not a whole number
  // instead of wrapping round to a huge seed.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range)
    throw UsageError(option + ": " + text + " is out of range (0 to 18446744073709551615)");
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw UsageError(option + ": \"" + text + "\" is not a whole number (0 or more)");
  return value;
}

// A length the command line itself uses: finite, 0 or more.
double positiveLength(const std::string& option, const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts words such as inf and nan. They have to be stopped here: a nan would
  // slip through the last test below, since nan < 0 is false.
  if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value)))
    throw UsageError(option + ": " + text + " is not a finite number");
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw UsageError(option + ": \"" + text + "\" is not a number");
  if (value < 0) throw UsageError(option + ": " + text + " is out of range (0 or more)");
  return value;
}

// A cursor over the arguments. It holds a reference, so the vector must outlive it, and the
// strings it hands out stay valid as the cursor moves on.
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
  bool done() const { return next_ >= args_.size(); }
  // Does not check for the end: callers ask done() first.
  const std::string& take() { return args_[next_++]; }
  // The next argument as the value of `option`: an argument that is an
  // option itself (a dash and a letter, or two dashes) is not taken, so
  // that a missing value does not swallow the next option. Negative numbers
  // are values.
  const std::string& value(const std::string& option) {
    if (done() || looksLikeOption(args_[next_])) throw UsageError(option + ": needs a value");
    return take();
  }

  static bool looksLikeOption(const std::string& a) {
    // "-o" and "--x" look like options; "-0.5" and a lone "-" do not. The cast keeps std::isalpha
    // defined for the bytes of non-ASCII text.
    return a.size() > 1 && a[0] == '-' && (a[1] == '-' || std::isalpha(static_cast<unsigned char>(a[1])) != 0);
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

// Options that take no value.
bool takeSwitch(Options& o, const std::string& a) {
  // Each assignment doubles as the return value true, which tells parseArguments that the argument
  // is used up.
  if (a == "-h" || a == "--help") return o.help = true;
  if (a == "--with-scalp") return o.withScalp = true;
  if (a == "--quiet" || a == "-q") return o.quiet = true;
  if (a == "--verbose" || a == "-v") return o.verbose = true;
  if (a == "--json") return o.json = true;
  return false;
}

SampleRequest& sampleOf(Options& o) {
  // Keeps what earlier sample options stored, so --hairs may stand before or after --write-sample.
  if (!o.sample) o.sample = SampleRequest{};
  return *o.sample;
}

// Options that take the next argument.
bool takeValued(Options& o, const std::string& a, ArgumentReader& in) {
  // The chain ends in false only when no name matches. Nothing has been taken from `in` by then,
  // so parseArguments can go on to try the argument as a strip setting.
  if (a == "-o" || a == "--output") {
    o.output = in.value(a);
  } else if (a == "--settings") {
    o.settingsFile = in.value(a);
  } else if (a == "--weights") {
    o.weightsFile = in.value(a);
  } else if (a == "--preview") {
    o.preview = in.value(a);
  } else if (a == "--library") {
    o.library = in.value(a);
  } else if (a == "--threads") {
    o.threads = sampleCount(a, in.value(a), 0);
  } else if (a == "--seed") {
    o.seed = seedOf(a, in.value(a));
  } else if (a == "--log") {
    o.logFile = in.value(a);
  } else if (a == "--up") {
    const std::string& axis = in.value(a);
    if (axis != "y" && axis != "z") throw UsageError("--up: \"" + axis + "\" is not y or z");
    o.up = axis == "y" ? UpAxis::y : UpAxis::z;
  } else if (a == "--max-hair-length") {
    o.maxHairLength = positiveLength(a, in.value(a));
  } else if (a == "--root-tolerance") {
    o.rootTolerance = positiveLength(a, in.value(a));
  } else if (a == "--write-sample") {
    sampleOf(o).folder = in.value(a);
  } else if (a == "--hairs") {
    sampleOf(o).hairs = sampleCount(a, in.value(a), 5);
  } else if (a == "--keys") {
    sampleOf(o).keys = sampleCount(a, in.value(a), 2);
  } else if (a == "--faces") {
    sampleOf(o).faces = sampleCount(a, in.value(a), 6);
  } else {
    return false;
  }
  return true;
}

// Judges the options as a whole once the last argument is in, since they may come in any order. It
// opens no file: whether an input can be read is for the run to find out.
void checkOptions(const Options& o) {
  if (o.sample) {
    if (o.sample->folder.empty()) throw UsageError("--hairs, --keys and --faces size the sample of --write-sample");
    if (!o.inputs.empty()) throw UsageError("--write-sample takes no inputs");
    // A sample run ends its checks here: -o and the other options of a card run are neither needed
    // nor looked at.
    return;
  }
  if (o.inputs.size() != 2)
    throw UsageError(o.inputs.size() < 2 ? "needs a scalp and hairs: strandloom SCALP.obj HAIRS.(obj|hair) -o OUT"
                                         : "one scalp and one hair file: " + o.inputs[2] + " is one too many");
  if (o.output.empty()) throw UsageError("-o OUT.obj or OUT.glb is missing");
  const std::string out = lowerExtension(o.output);
  if (out != ".obj" && out != ".glb") throw UsageError("-o " + o.output.string() + ": the output ends in .obj or .glb");
  if (o.preview && lowerExtension(*o.preview) != ".png")
    throw UsageError("--preview " + o.preview->string() + ": the picture ends in .png");
  if (lowerExtension(o.inputs[0]) != ".obj") throw UsageError(o.inputs[0] + ": the scalp is a .obj file");
  const std::string hairs = lowerExtension(o.inputs[1]);
  if (hairs != ".obj" && hairs != ".hair") throw UsageError(o.inputs[1] + ": the hairs are a .obj or .hair file");
  // ConsoleTarget holds a single descriptor, so it cannot serve both.
  if (o.logFile && o.verbose) throw UsageError("--log FILE and --verbose: the library's lines go to one of them");
  // A run replaces its outputs; none of them may be an input.
  std::vector<fs::path> read{o.inputs[0], o.inputs[1]};
  if (o.settingsFile) read.push_back(*o.settingsFile);
  if (o.weightsFile) read.push_back(*o.weightsFile);
  // The output stands twice so that the second copy can become the material library's path:
  // cards.obj gives cards.obj and cards.mtl. That path is compared for a .glb output as well.
  std::vector<fs::path> written{o.output, o.output};
  written[1].replace_extension(".mtl");
  if (o.preview) written.push_back(*o.preview);
  if (o.logFile) written.push_back(*o.logFile);
  for (const fs::path& w : written) {
    for (const fs::path& r : read) {
      std::error_code error;
      // Both sides are resolved first, so "./a.obj" and "a.obj", or a link and its target, count
      // as the same file. The weak form is needed because an output may not exist yet.
      if (fs::weakly_canonical(w, error) == fs::weakly_canonical(r, error))
        throw UsageError(w.string() + " is an input of the run too");
    }
  }
}

// Tries each argument as a switch, then as an option with a value, then as a strip setting. What
// is left is an unknown option if it starts with a dash and has more after it, else an input;
// checkOptions counts the inputs at the end.
Options parseArguments(const std::vector<std::string>& args, const std::string& library) {
  Options o;
  o.library = library;
  ArgumentReader in(args);
  while (!in.done()) {
    const std::string& a = in.take();
    if (takeSwitch(o, a) || takeValued(o, a, in)) continue;
    // takesValue() gives an empty optional for a name that is no strip setting, and otherwise
    // tells whether a value follows.
    if (const std::optional<bool> valued = StripSettings::takesValue(a)) {
      o.settingOptions.emplace_back(a, *valued ? std::optional<std::string>(in.value(a)) : std::nullopt);
      // A value the setting cannot take is a fault of the command line.
      StripSettings probe;
      // The probe only tests the value and is then dropped. The settings of the run are put
      // together in chosenSettings, because the settings file has to go in first.
      const auto& [option, value] = o.settingOptions.back();
      try {
        probe.setOption(option, value ? &*value : nullptr);
      } catch (const StripSettings::Invalid& e) {
        throw UsageError(e.what());
      }
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError(a + ": no such option");
    } else {
      o.inputs.push_back(a);
    }
  }
  // --help skips the checks of the whole command, so it works without inputs or an output. An
  // unknown option or a bad value still fails, before it or after it.
  if (!o.help) checkOptions(o);
  return o;
}

// ---- Files

std::string systemReason(int error) { return std::strerror(error); }

// An input is a regular file: a folder cannot be read as one, and a device
// or a pipe could be read until memory runs out.
std::ifstream openInput(const fs::path& path) {
  struct stat info {};
  // stat follows links, so a link to a regular file passes. Testing before the open lets the
  // message name the actual cause.
  if (::stat(path.c_str(), &info) != 0) throw RunError(path.string() + ": cannot be read: " + systemReason(errno));
  if (S_ISDIR(info.st_mode)) throw RunError(path.string() + ": cannot be read: it is a folder");
  if (!S_ISREG(info.st_mode)) throw RunError(path.string() + ": cannot be read: it is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RunError(path.string() + ": cannot be read: " + systemReason(errno));
  return in;
}

std::string readText(const fs::path& path) {
  std::ifstream in = openInput(path);
  std::ostringstream text;
  // Copies the whole file in one go, its bytes unchanged because openInput opens in binary mode.
  // An empty file sets failbit on `text`, and str() still gives the empty string.
  text << in.rdbuf();
  return text.str();
}

fs::path materialLibraryOf(const fs::path& obj) {
  fs::path mtl = obj;
  // Only the last extension changes: cards.v2.obj gives cards.v2.mtl.
  return mtl.replace_extension(".mtl");
}

// What a run replaces, each with its option; checked before any work.
std::vector<std::pair<fs::path, std::string>> targetsOf(const Options& o) {
  // The log file is not in this list, because ConsoleTarget opens it directly instead of through a
  // PendingFile.
  std::vector<std::pair<fs::path, std::string>> targets{{o.output, "-o"}};
  if (lowerExtension(o.output) == ".obj") targets.emplace_back(materialLibraryOf(o.output), "-o");
  if (o.preview) targets.emplace_back(*o.preview, "--preview");
  return targets;
}

// ---- Progress

// Tells stage, hairs and elapsed time on standard error once a run takes
// longer than a second: as each stage ends, and every second while one runs.
class Progress : public sample::StageObserver {
 public:
  Progress(std::ostream& err, bool quiet) : err_(err), quiet_(quiet), start_(Clock::now()) {
    // Started in the constructor's body, when every member that tick() uses exists; keep it out of
    // the initialiser list. With quiet there is no thread, which is why the destructor asks
    // joinable().
    if (!quiet_) ticker_ = std::thread([this] { tick(); });
  }
  ~Progress() override {
    {
      // stopping_ changes under the mutex, so that tick() cannot miss it between testing the flag
      // and going to sleep.
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (ticker_.joinable()) ticker_.join();
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Takes no lock, so it must be called between stages, as runCards does: while stage_ is empty
  // tick() does not get as far as reading hairs_, and the next begin() locks the mutex.
  void setHairs(std::size_t hairs) { hairs_ = hairs; }
  double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  // One stage is open at a time, whether staged() or the observer calls of the build opened it. A
  // second begin() would replace the first stage rather than nest in it.
  void begin(const std::string& stage) {
    const std::lock_guard lock(mutex_);
    stage_ = stage;
    stageStart_ = Clock::now();
  }
  void end(double seconds) {
    const std::lock_guard lock(mutex_);
    // Goes by the time of the whole run, not of this stage: a stage of 0.2 s that ends 3 s into
    // the run is told, one that ends at 0.8 s is not.
    if (!quiet_ && elapsed() > kQuiet) line("done in " + fixed(seconds) + " s");
    // The empty name tells tick() that nothing is running.
    stage_.clear();
  }

  void started(sample::Stage stage) override { begin(sample::stageName(stage)); }
  void finished(sample::Stage, double seconds) override { end(seconds); }

 private:
  static constexpr double kQuiet = 1.0;

  static std::string fixed(double seconds) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << seconds;
    return text.str();
  }

  // "strandloom: [elapsed] stage: hairs, what".
  void line(const std::string& what) {
    // Callers hold mutex_: it guards stage_ and keeps lines of the ticker thread from mixing with
    // those of the run.
    err_ << "strandloom: [" << std::setw(6) << fixed(elapsed()) << " s] " << stage_ << ": ";
    if (hairs_ > 0) err_ << hairs_ << " hairs, ";
    err_ << what << std::endl;
  }

  void tick() {
    std::unique_lock lock(mutex_);
    // wait_for gives up the mutex while it sleeps. It returns false after a second without a stop,
    // which runs the body, and true once stopping_ is set, which ends the thread.
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
      // The ticks are not tied to the start of a stage: one that began 0.4 s before a tick is
      // passed over there and first told at the next tick, at about 1.4 s.
      if (!stage_.empty() && std::chrono::duration<double>(Clock::now() - stageStart_).count() > kQuiet)
        line("running for " + fixed(std::chrono::duration<double>(Clock::now() - stageStart_).count()) + " s");
    }
  }

  std::ostream& err_;
  const bool quiet_;
  const Clock::time_point start_;
  std::size_t hairs_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string stage_;
  Clock::time_point stageStart_;
  std::thread ticker_;
};

// Runs fn as one named stage and hands its result on. fn must return a value, since the result is
// kept while end() runs. If fn throws, end() is not reached and the stage stays open until the
// Progress is destroyed.
template <class Fn>
auto staged(Progress& progress, const std::string& stage, Fn&& fn) {
  progress.begin(stage);
  const auto start = Clock::now();
  auto result = fn();
  progress.end(std::chrono::duration<double>(Clock::now() - start).count());
  return result;
}

// Sends what the library prints on standard output (its console lines,
// which tell a developer how a build went) to `target` while it lives, so
// that standard output holds only the summary.
class LibraryConsole {
 public:
  explicit LibraryConsole(int target) {
    // Text already buffered belongs to the old standard output, so it has to leave before the
    // descriptor changes.
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    // Redirects only with a saved copy to go back to and a target that is open; otherwise standard
    // output stays as it is.
    if (saved_ >= 0 && target >= 0) ::dup2(target, STDOUT_FILENO);
  }
  ~LibraryConsole() {
    // Must come before the old descriptor is put back, or library lines still in the buffer would
    // land on the real standard output.
    std::fflush(stdout);
    if (saved_ >= 0) {
      ::dup2(saved_, STDOUT_FILENO);
      ::close(saved_);
    }
  }
  LibraryConsole(const LibraryConsole&) = delete;
  LibraryConsole& operator=(const LibraryConsole&) = delete;

 private:
  int saved_ = -1;
};

// ---- The run

struct Inputs {
  ScalpInput scalp;
  std::vector<Strand> hairs;
  // Taken before --max-hair-length is applied, so it can be larger than hairs.size().
  std::size_t hairsRead = 0;
  std::optional<std::size_t> lineElements;  // of an OBJ file of hairs
  std::size_t joined = 0, turned = 0, leftOut = 0;
  // One object per warning, made by warn(). runCards prints the messages, and the JSON summary
  // carries the objects whole.
  nlohmann::json warnings = nlohmann::json::array();
};

// --up holds for both input files. Without it, a run with a .hair file reads its scalp as Y up and
// its hairs as Z up.
UpAxis upOf(const Options& o, bool hairFile) { return o.up.value_or(hairFile ? UpAxis::z : UpAxis::y); }

std::string shortNumber(double value) {
  std::ostringstream text;
  // Four significant digits, not four decimals: 0.0123456 gives 0.01235 and 12345.6 gives
  // 1.235e+04.
  text << std::setprecision(4) << value;
  return text.str();
}

std::string hairNumbers(const std::vector<std::size_t>& hairs) {
  std::string text;
  constexpr std::size_t kShown = 5;
  // Indices count from 0 and the printed numbers from 1: {0, 4, 7, 9, 11, 20} gives "1, 5, 8, 10,
  // 12, ...".
  for (std::size_t i = 0; i < hairs.size() && i < kShown; ++i) text += (i == 0 ? "" : ", ") + std::to_string(hairs[i] + 1);
  if (hairs.size() > kShown) text += ", ...";
  return text;
}

void warn(Inputs& inputs, const std::string& kind, std::size_t hairs, const std::string& message,
          nlohmann::json detail) {
  // `detail` arrives with the figures of its own kind of warning; these three keys are common to
  // them all.
  detail["kind"] = kind;
  detail["hairs"] = hairs;
  detail["message"] = message;
  inputs.warnings.push_back(std::move(detail));
}

// The checks of the hairs against the scalp and against each other, before
// the library sees them: joined hairs turned root first, roots off the
// scalp and lengths far outside the rest told, --max-hair-length applied.
void checkHairs(const Options& o, Inputs& inputs, const std::vector<bool>& joined) {
  const ScalpDistance scalp(inputs.scalp.shape);
  inputs.joined = static_cast<std::size_t>(std::count(joined.begin(), joined.end(), true));
  // Must come before the check of the roots, which would otherwise measure a joined hair from the
  // wrong end.
  inputs.turned = rootsTowardsScalp(inputs.hairs, joined, scalp);
  // The default is a share of the scalp's size, so it holds in whatever unit the files use. A
  // given --root-tolerance is a plain length in that unit.
  const double tolerance = o.rootTolerance.value_or(kRootTolerance * scalp.size());
  if (const RootsOff off = rootsOffScalp(inputs.hairs, scalp, tolerance); off.hairs > 0) {
    warn(inputs, "roots_off_scalp", off.hairs,
         std::to_string(off.hairs) + " of " + std::to_string(inputs.hairs.size()) +
             (off.hairs == 1 ? " hairs has its root farther than " : " hairs have their roots farther than ") +
             shortNumber(tolerance) + " from the scalp (the farthest " +
             shortNumber(off.farthest) + "); hairs grow from the scalp where their roots lie",
         {{"tolerance", tolerance}, {"farthest", off.farthest}});
  }
  if (const LengthOutliers far = lengthOutliers(inputs.hairs); !far.hairs.empty()) {
    std::vector<std::size_t> numbers;
    // The JSON lists each of these hairs, where hairNumbers() cuts the message off after five.
    for (const std::size_t h : far.hairs) numbers.push_back(h + 1);
    warn(inputs, "long_hairs", far.hairs.size(),
         std::to_string(far.hairs.size()) + " of " + std::to_string(inputs.hairs.size()) +
             (far.hairs.size() == 1 ? " hairs is longer than " : " hairs are longer than ") +
             shortNumber(kOutlierFactor) + " times the median length " + shortNumber(far.median) + " (hair " +
             hairNumbers(far.hairs) + ", the longest " + shortNumber(far.longest) +
             "); rows go in proportion to the longest hair" +
             (o.maxHairLength ? "" : ": --max-hair-length leaves such hairs out"),
         {{"median", far.median}, {"longest", far.longest}, {"numbers", numbers}});
  }
  // Comes after the warnings, so that their counts and hair numbers refer to the hairs as read.
  // Removing hairs first would shift the numbers.
  if (o.maxHairLength) inputs.leftOut = leaveOutLongerThan(inputs.hairs, *o.maxHairLength);
  // readInputs has already refused an empty list, so only --max-hair-length can have emptied it
  // here. That is why the option can be dereferenced in the message.
  if (inputs.hairs.empty())
    throw RunError("--max-hair-length " + shortNumber(*o.maxHairLength) + ": every hair is longer: nothing to build");
}

// The order matters: the weights need the scalp's vertex count and groups, and the hair checks
// need the finished scalp.
Inputs readInputs(const Options& o) {
  Inputs inputs;
  {
    std::ifstream in = openInput(o.inputs[0]);
    inputs.scalp = readScalpObj(in, o.inputs[0], upOf(o, false));
  }
  if (o.weightsFile) {
    std::ifstream in = openInput(*o.weightsFile);
    readWeights(in, o.weightsFile->string(), inputs.scalp.shape.positions.size(), inputs.scalp.groups);
  }
  std::ifstream in = openInput(o.inputs[1]);
  std::vector<bool> joined;
  // A .hair file has no line elements to join, so `joined` stays empty and lineElements unset,
  // which keeps the keys about joining out of the JSON summary.
  if (lowerExtension(o.inputs[1]) == ".hair") {
    inputs.hairs = readHairFile(in, o.inputs[1], upOf(o, true)).strands;
  } else {
    HairObj obj = readHairObj(in, o.inputs[1], upOf(o, false));
    inputs.hairs = std::move(obj.strands);
    joined = std::move(obj.joined);
    inputs.lineElements = obj.elements;
  }
  inputs.hairsRead = inputs.hairs.size();
  if (inputs.hairs.empty()) throw RunError(o.inputs[1] + ": no hairs: nothing to build");
  checkHairs(o, inputs, joined);
  return inputs;
}

StripSettings chosenSettings(const Options& o) {
  StripSettings settings;
  if (o.settingsFile) settings.setFromJson(readText(*o.settingsFile), o.settingsFile->string());
  // Applied after the file, in the order given, so that the command line has the last word. Each
  // value has already passed the probe in parseArguments.
  for (const auto& [option, value] : o.settingOptions) settings.setOption(option, value ? &*value : nullptr);
  return settings;
}

void checkGroupsExist(const StripSettings& settings, const ScalpInput& scalp, const std::string& label) {
  for (const char* name : {"column-group", "row-group", "keep-group"}) {
    const std::string& group = settings[name].text;
    // An empty name means that the setting uses no group.
    if (group.empty()) continue;
    // Copies the bytes as they stand, so names match byte for byte: "Bangs" does not find a group
    // "bangs".
    const std::u8string wanted(group.begin(), group.end());
    if (std::none_of(scalp.groups.begin(), scalp.groups.end(), [&](const ScalpGroup& g) { return g.name == wanted; }))
      throw RunError(std::string("--") + name + " " + group + ": " + label + " has no vertex group of that name");
  }
}

// Where the library's console lines go for the run: the --log file, standard
// error with --verbose, or nowhere. Opened before any work, so that a log
// that cannot be written fails the run first.
class ConsoleTarget {
 public:
  explicit ConsoleTarget(const Options& o) {
    if (o.logFile) {
      // O_TRUNC empties the log of an earlier run at this point, even if the present run fails
      // later.
      fd_ = ::open(o.logFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd_ < 0) throw RunError("--log " + o.logFile->string() + ": cannot be written: " + systemReason(errno));
    } else {
      // dup gives standard error a second descriptor, which the destructor can close without
      // closing standard error itself.
      fd_ = o.verbose ? ::dup(STDERR_FILENO) : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
  }
  ~ConsoleTarget() {
    if (fd_ >= 0) ::close(fd_);
  }
  ConsoleTarget(const ConsoleTarget&) = delete;
  ConsoleTarget& operator=(const ConsoleTarget&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

struct Built {
  sample::RequestResult request;
  sample::StripCensus census;
  double buildSeconds = 0.0;
};

Built buildCards(const Options& o, const Inputs& inputs, const StripSettings& settings, const ConsoleTarget& console,
                 Progress& progress) {
  Built built;
  int keys = 0;
  // Ends as the point count of the hair with the most points.
  for (const Strand& s : inputs.hairs) keys = std::max(keys, static_cast<int>(s.size()));
  // Every setting of the add-on's first build, as its settings group holds
  // them, handed to the library's plain-array exports with the files'
  // arrays: no host records are laid out.
  sample::SettingList values = sample::systemSettings(static_cast<std::int32_t>(inputs.hairs.size()),
                                                      settings["closed"].on, keys, settings.members());
  sample::raiseRebuildFlags(values);
  {
    // From loading the library to unloading it.
    const LibraryConsole redirected(console.fd());
    // Declared after `redirected` and so destroyed before it: what the library prints while it is
    // unloaded still goes to the console target.
    const sample::ExportLibrary library(o.library);
    const sample::ExportTable exports = library.exports();
    // The export may be absent, and the build then goes ahead without a thread count. 0 asks for
    // every hardware thread.
    if (exports.setThreads != nullptr) exports.setThreads(o.threads.value_or(0));
    built.request = sample::runPlainBuildRequest(library.plainExports(),
                                                 {inputs.scalp.shape, inputs.scalp.groups, inputs.hairs, values},
                                                 !settings["row-group"].text.empty(), progress, o.seed);
  }
  // The library is unloaded by now and standard output is back, so nothing in built.request may
  // still point into the library.
  for (const double s : built.request.times.seconds) built.buildSeconds += s;
  if (built.request.built.vertices <= 0 || built.request.built.polygons <= 0)
    throw RunError("nothing to build: the library made no strips of the " + std::to_string(inputs.hairs.size()) +
                   " hairs (their roots must lie on or near the scalp)");
  built.census = sample::censusOf(built.request);
  return built;
}

// `hairs` counts those handed to the library. `mesh` counts what the library built and `written`
// what the output file holds; they can differ, as a .glb splits vertices at UV seams. files[0]
// must be the main output.
struct Summary {
  std::size_t hairs = 0;
  std::array<int, sample::kStripKinds> open{}, closed{};
  sample::MeshCounts mesh;
  WrittenCounts written;
  std::vector<fs::path> files;
  double seconds = 0.0;
};

Summary summaryOf(const Inputs& inputs, const Built& built, const WrittenCounts& written,
                  std::vector<fs::path> files, double seconds) {
  Summary s{inputs.hairs.size(), {}, {}, built.request.built, written, std::move(files), seconds};
  // Kinds count from 1 and array slots from 0: kind 2 goes into slot 1.
  for (int kind = 1; kind <= sample::kStripKinds; ++kind) {
    s.open[static_cast<std::size_t>(kind - 1)] = built.census.count(kind, false);
    s.closed[static_cast<std::size_t>(kind - 1)] = built.census.count(kind, true);
  }
  return s;
}

void printSummary(std::ostream& out, const Options& o, const Inputs& inputs, const Summary& s) {
  // Compared with the hairs just below: 100 hairs and 90 strips give 10 removed, while more strips
  // than hairs give 0, because the unsigned difference would wrap round.
  int strips = 0;
  for (std::size_t k = 0; k < s.open.size(); ++k) strips += s.open[k] + s.closed[k];
  // Hairs the library removed (close to a neighbour) or made no strip of.
  const std::size_t removed = s.hairs > static_cast<std::size_t>(strips) ? s.hairs - static_cast<std::size_t>(strips) : 0;
  const bool obj = lowerExtension(o.output) == ".obj";
  if (o.json) {
    nlohmann::json kinds = nlohmann::json::array();
    for (std::size_t k = 0; k < s.open.size(); ++k)
      kinds.push_back({{"kind", k + 1}, {"columns", k + 1}, {"open", s.open[k]}, {"closed", s.closed[k]}});
    // These figures are those of the written file; the vertices, edges, loops and polygons at the
    // top level of the summary are those of the library's mesh.
    nlohmann::json output = {{"file", o.output.string()}, {"vertices", s.written.vertices}};
    // Gives only the count that the format has, as the other one in WrittenCounts is 0.
    if (obj) {
      output["polygons"] = s.written.polygons;
    } else {
      output["triangles"] = s.written.triangles;
    }
    nlohmann::json files = nlohmann::json::array();
    for (const fs::path& f : s.files) files.push_back(f.string());
    nlohmann::json summary = {{"ok", true},
                              {"hairs_read", inputs.hairsRead},
                              {"hairs_left_out", inputs.leftOut},
                              {"hairs", s.hairs},
                              {"hairs_removed", removed},
                              {"strips", kinds},
                              {"vertices", s.mesh.vertices},
                              {"edges", s.mesh.edges},
                              {"loops", s.mesh.loops},
                              {"polygons", s.mesh.polygons},
                              {"output", output},
                              {"files", files},
                              {"warnings", inputs.warnings},
                              {"library", o.library},
                              {"seed", o.seed},
                              {"seconds", s.seconds}};
    if (inputs.lineElements) {
      summary["line_elements"] = *inputs.lineElements;
      summary["hairs_joined"] = inputs.joined;
      summary["hairs_turned"] = inputs.turned;
    }
    if (o.preview) summary["preview"] = o.preview->string();
    // dump() without an indent puts no line breaks in, so the summary is one line that a reader
    // can take whole.
    out << summary.dump() << '\n';
    return;
  }
  std::ostringstream kinds;
  for (std::size_t k = 0; k < s.open.size(); ++k) {
    kinds << (k == 0 ? "" : ", ") << "kind " << k + 1 << ": " << s.open[k] + s.closed[k];
    if (s.closed[k] > 0) kinds << " (" << s.closed[k] << " closed)";
  }
  out << "strandloom: " << s.hairs << " hairs -> " << strips << " strips (" << kinds.str() << "), " << s.mesh.vertices
      << " vertices, " << s.mesh.polygons << " polygons in " << std::fixed << std::setprecision(2) << s.seconds
      << " s -> " << o.output.string();
  if (s.files.size() > 1) {
    out << " (with";
    // Starts at 1 because files[0] is the output that has just been named.
    for (std::size_t f = 1; f < s.files.size(); ++f) out << ' ' << s.files[f].filename().string();
    out << ')';
  }
  out << "; " << inputs.hairsRead << " hairs read";
  // Equal counts say nothing of joining, so the elements are told only when they differ from the
  // hairs.
  if (inputs.lineElements && *inputs.lineElements != inputs.hairsRead)
    out << " from " << *inputs.lineElements << " line elements joined end to end";
  if (inputs.leftOut > 0) out << ", " << inputs.leftOut << " left out by --max-hair-length";
  if (removed > 0) out << ", " << removed << " made no strip";
  out << "; seed " << o.seed << '\n';
}

sample::ObjObject builtStrips(const Built& built) {
  // runCards calls this before it opens any PendingFile for the cards, so an exception from the
  // conversion or the UV check comes before any output is begun.
  sample::ObjObject strips = sample::stripObject("strips", built.request, built.census);
  sample::checkUvBands(strips);
  return strips;
}

int runCards(const Options& o, std::ostream& out, std::ostream& err) {
  // Targets, settings and log are settled before any input is read, so a wrong path fails at once
  // and not after a long build.
  for (const auto& [target, option] : targetsOf(o)) checkTarget(target, option);
  const StripSettings settings = chosenSettings(o);
  const ConsoleTarget console(o);
  Progress progress(err, o.quiet);
  const Inputs inputs = staged(progress, "reading the inputs", [&] { return readInputs(o); });
  for (const nlohmann::json& w : inputs.warnings) err << "strandloom: warning: " << w["message"].get<std::string>() << '\n';
  // Has to wait for the scalp, whose groups come from the OBJ and the weights file, but still
  // comes before the build.
  checkGroupsExist(settings, inputs.scalp, o.inputs[0]);
  progress.setHairs(inputs.hairs.size());
  const Built built = buildCards(o, inputs, settings, console, progress);

  CardScene cards{builtStrips(built), std::nullopt};
  sample::ObjObject scalp = scalpObject(inputs.scalp.shape);
  if (o.withScalp) cards.scalp = scalp;
  const bool obj = lowerExtension(o.output) == ".obj";
  // Every file is written whole under its temporary name before any target
  // is replaced; the OBJ or glTF file is replaced last.
  PendingFile output(o.output);
  // Declared out here, not inside the stages, because the pending files must live on until the
  // commits below.
  std::optional<PendingFile> mtl, preview;
  const WrittenCounts written = staged(progress, "writing " + o.output.string(), [&] {
    if (!obj) {
      const WrittenCounts counts = writeCardsGlb(cards, output.stream());
      output.finish();
      return counts;
    }
    mtl.emplace(materialLibraryOf(o.output));
    const WrittenCounts counts =
        writeCardsObj(cards, output.stream(), mtl->stream(), materialLibraryOf(o.output).filename().string());
    output.finish();
    mtl->finish();
    return counts;
  });
  if (o.preview) {
    preview.emplace(*o.preview);
    // The picture shows the scalp whether or not the file holds it.
    const CardScene shown{cards.strips, std::move(scalp)};
    staged(progress, "drawing the preview", [&] {
      writePreview(shown, preview->stream());
      preview->finish();
      // staged() needs a value to hand back; this one is not used.
      return 0;
    });
  }
  std::vector<fs::path> files;
  // The side files go first: if either commit throws, output.commit() is not reached and the old
  // output stays in place.
  for (std::optional<PendingFile>* file : {&mtl, &preview}) {
    if (!*file) continue;
    (*file)->commit();
    files.push_back((*file)->target());
  }
  output.commit();
  // Put in front, where printSummary looks for the main output.
  files.insert(files.begin(), o.output);
  printSummary(out, o, inputs, summaryOf(inputs, built, written, std::move(files), progress.elapsed()));
  return kExitDone;
}

template <class Writer>
void writeFile(const fs::path& path, Writer&& write) {
  // Each sample file is checked, written and committed by itself, so a failure in a later one
  // leaves the earlier ones in place. runCards instead holds its commits back to the end.
  checkTarget(path, "--write-sample");
  PendingFile file(path);
  write(file.stream());
  file.commit();
}

// The bundled sample as the inputs of a run: the scalp with its column
// weights, and the hairs of each of its systems.
int writeSample(const SampleRequest& request, std::ostream& out) {
  std::error_code error;
  // With an error_code, a folder that is missing or cannot be examined gives false instead of an
  // exception, so both end in the message below.
  if (!fs::is_directory(request.folder, error))
    throw RunError("--write-sample " + request.folder.string() + ": no such folder");
  sample::SampleSize size;
  // of() gets the default hairs and keys along with the wanted face count; requested hairs and
  // keys then go over its result.
  if (request.faces) size = sample::SampleSize::of(size.hairs, size.keys, *request.faces);
  if (request.hairs) size.hairs = *request.hairs;
  if (request.keys) size.keys = *request.keys;
  const MeshShape scalp = sample::sampleScalp(size);
  writeFile(request.folder / "scalp.obj", [&](std::ostream& o) { writeScalpObj(o, scalp); });
  writeFile(request.folder / "scalp_weights.txt",
            [&](std::ostream& o) { writeWeights(o, sample::sampleScalpGroups(scalp)); });
  std::size_t hairs = 0;
  for (const sample::SampleSystem& system : sample::sampleSystems(size)) {
    // The file name depends on the closed flag alone, so two systems with the same flag would end
    // up in one file, the later replacing the earlier.
    const std::string name = system.closed ? "hairs_closed.obj" : "hairs_open.obj";
    writeFile(request.folder / name, [&](std::ostream& o) { writeHairObj(o, system.hairs); });
    hairs += system.hairs.size();
  }
  out << "strandloom: the sample, " << hairs << " hairs on a scalp of " << scalp.faces.size() << " faces, written to "
      << request.folder.string() << " (scalp.obj, scalp_weights.txt, hairs_open.obj, hairs_closed.obj)\n";
  return kExitDone;
}

bool asksForJson(const std::vector<std::string>& args) {
  // Serves a command line that failed to parse, when there are no Options to ask. Any --json
  // counts, wherever it stands.
  return std::find(args.begin(), args.end(), "--json") != args.end();
}

// A failed run: its message on standard error, and with --json the JSON
// object a pipeline reads in place of the summary.
int failed(std::ostream& out, std::ostream& err, bool json, int code, const std::string& message,
           const std::string& hint = {}) {
  // The message gets its newline here, while a hint must bring its own. The hint stays out of the
  // JSON object.
  err << "strandloom: " << message << '\n' << hint;
  if (json) out << nlohmann::json{{"ok", false}, {"error", message}, {"exit", code}}.dump() << '\n';
  return code;
}

}  // namespace

// The numbers in this text are typed by hand. The default seed repeats kDefaultSeed, and the least
// values of --hairs, --keys and --faces repeat those in takeValued (5, 2 and 6), so a change there
// needs one here. The strip settings come from settingsHelp().
std::string usage() {
  return "usage: strandloom SCALP.obj HAIRS.(obj|hair) -o OUT.(obj|glb) [options]\n"
         "       strandloom --write-sample FOLDER [--hairs N] [--keys N] [--faces N]\n"
         "\n"
         "Makes the hairs into polygon strips (hair cards) on the scalp through the strandloom\n"
         "library, as the Blender add-on does. The scalp is a Wavefront OBJ (its OBJ groups are\n"
         "vertex groups of weight 1); the hairs are OBJ polylines ('l', roots first) or a .hair\n"
         "file, in the scalp's space with their roots on or near it. 'l' elements that meet end\n"
         "to end (a hair mesh exported edge by edge) are joined into whole hairs, rooted at the\n"
         "end nearer the scalp.\n"
         "\n"
         "Files:\n"
         "  -o, --output OUT.obj|OUT.glb\n"
         "      the cards: OBJ with normals, UVs and one group and material per strip kind\n"
         "      (OUT.mtl beside it), or binary glTF 2.0; each file is written whole or not at\n"
         "      all: a failed run leaves what was there untouched. The folder must exist; a\n"
         "      target that is there must be a regular file\n"
         "  --with-scalp      the scalp in the same file too\n"
         "  --preview FILE.png\n"
         "      a picture of the cards from the front right, coloured by strip kind\n"
         "  --weights FILE    scalp vertex-group weights, lines of GROUP VERTEX WEIGHT (VERTEX\n"
         "                    from 1, WEIGHT 0 to 1)\n"
         "  --settings FILE.json\n"
         "      strip settings as a JSON object, keys named as the options below (\"columns\": 3,\n"
         "      \"closed\": true, \"remove-close\": 0.01); options on the command line win\n"
         "  --up y|z          the up axis of the input files; default: y for OBJ (Blender's OBJ\n"
         "                    export), z for .hair (taken as it stands). The outputs are Y up\n"
         "  --library FILE    the strandloom library to use (default: the one beside the\n"
         "                    program, or in ../lib from it, else the build's)\n"
         "  --threads N       threads the library builds on (0, the default: every hardware\n"
         "                    thread; 1 builds in one)\n"
         "  --seed N          seeds the random sides and closed strips (0 or more; default 1):\n"
         "                    the same inputs and seed give the same files\n"
         "\n"
         "Hair checks:\n"
         "  --root-tolerance DIST\n"
         "      warn when roots lie farther than DIST from the scalp; default: 1% of the\n"
         "      scalp's size (its bounding box's diagonal)\n"
         "  --max-hair-length L\n"
         "      leave out hairs longer than L. Rows go in proportion to the longest hair, so the\n"
         "      run warns of hairs longer than 10 times the median length\n"
         "\n"
         "Strip settings (widths are whole widths, edge to edge):\n" +
         settingsHelp() +
         "\n"
         "Output:\n"
         "  -q, --quiet       no progress\n"
         "  -v, --verbose     the library's console lines on standard error\n"
         "  --log FILE        the library's console lines into FILE (by default they are\n"
         "                    left out)\n"
         "  --json            the summary as one JSON object on standard output; a failed run\n"
         "                    prints {\"ok\": false, \"error\": ...}\n"
         "  -h, --help        this text\n"
         "\n"
         "The sample:\n"
         "  --write-sample FOLDER   writes the bundled sample there as inputs: scalp.obj,\n"
         "                          scalp_weights.txt (group strip_columns), hairs_open.obj and\n"
         "                          hairs_closed.obj\n"
         "  --hairs N (5 or more; default 3000), --keys N (keys per hair, 2 or more; default 12),\n"
         "  --faces N (scalp faces, about; 6 or more; default 3072) size it\n"
         "\n"
         "Exit status: 0 done, 1 an input or the run failed, 2 a wrong command line.\n";
}

int runCommandLine(const std::vector<std::string>& args, const std::string& library, std::ostream& out,
                   std::ostream& err) {
  Options options;
  try {
    options = parseArguments(args, library);
  } catch (const std::exception& e) {
    // Whatever is thrown up to here counts as a fault of the command line, since parsing reads no
    // input file.
    return failed(out, err, asksForJson(args), kExitUsage, e.what(), "run strandloom --help for the options\n");
  }
  if (options.help) {
    out << usage();
    return kExitDone;
  }
  try {
    // Has to be asked first: for a sample checkOptions returned early, so the inputs and the
    // output are unchecked and may be empty.
    if (options.sample) return writeSample(*options.sample, out);
    return runCards(options, out, err);
  } catch (const std::bad_alloc&) {
    // Handled ahead of the general case because std::bad_alloc derives from std::exception, whose
    // handler would print the bare what() text.
    return failed(out, err, options.json, kExitFailed, "out of memory");
  } catch (const std::exception& e) {
    return failed(out, err, options.json, kExitFailed, e.what());
  }
}

}  // namespace sl::cli
