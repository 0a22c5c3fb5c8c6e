#include "tools/cli/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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

#include "tools/cli/card_outputs.h"
#include "tools/cli/hair_inputs.h"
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

struct SampleRequest {
  fs::path folder;
  std::optional<int> hairs, keys, faces;
};

struct Options {
  bool help = false;
  std::vector<std::string> inputs;
  fs::path output;
  std::optional<fs::path> settingsFile, weightsFile, preview;
  std::vector<std::pair<std::string, std::optional<std::string>>> settingOptions;
  bool withScalp = false, quiet = false, json = false;
  std::optional<int> threads;
  std::string library;
  std::optional<SampleRequest> sample;
};

// ---- Arguments

std::string lowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

int sampleCount(const std::string& option, const std::string& text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw UsageError(option + ": \"" + text + "\" is not a whole number");
  if (value < least) throw UsageError(option + ": " + text + " is out of range (" + std::to_string(least) + " or more)");
  return value;
}

class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
  bool done() const { return next_ >= args_.size(); }
  const std::string& take() { return args_[next_++]; }
  const std::string& value(const std::string& option) {
    if (done()) throw UsageError(option + ": needs a value");
    return take();
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

// Options that take no value.
bool takeSwitch(Options& o, const std::string& a) {
  if (a == "-h" || a == "--help") return o.help = true;
  if (a == "--with-scalp") return o.withScalp = true;
  if (a == "--quiet" || a == "-q") return o.quiet = true;
  if (a == "--json") return o.json = true;
  return false;
}

SampleRequest& sampleOf(Options& o) {
  if (!o.sample) o.sample = SampleRequest{};
  return *o.sample;
}

// Options that take the next argument.
bool takeValued(Options& o, const std::string& a, ArgumentReader& in) {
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

void checkOptions(const Options& o) {
  if (o.sample) {
    if (o.sample->folder.empty()) throw UsageError("--hairs, --keys and --faces size the sample of --write-sample");
    if (!o.inputs.empty()) throw UsageError("--write-sample takes no inputs");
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
  // A run replaces its outputs, and removes them when it fails.
  std::vector<fs::path> read{o.inputs[0], o.inputs[1]};
  if (o.settingsFile) read.push_back(*o.settingsFile);
  if (o.weightsFile) read.push_back(*o.weightsFile);
  std::vector<fs::path> written{o.output, o.output};
  written[1].replace_extension(".mtl");
  if (o.preview) written.push_back(*o.preview);
  for (const fs::path& w : written) {
    for (const fs::path& r : read) {
      std::error_code error;
      if (fs::weakly_canonical(w, error) == fs::weakly_canonical(r, error))
        throw UsageError(w.string() + " is an input of the run too");
    }
  }
}

Options parseArguments(const std::vector<std::string>& args, const std::string& library) {
  Options o;
  o.library = library;
  ArgumentReader in(args);
  while (!in.done()) {
    const std::string& a = in.take();
    if (takeSwitch(o, a) || takeValued(o, a, in)) continue;
    if (const std::optional<bool> valued = StripSettings::takesValue(a)) {
      o.settingOptions.emplace_back(a, *valued ? std::optional<std::string>(in.value(a)) : std::nullopt);
      // A value the setting cannot take is a fault of the command line.
      StripSettings probe;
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
  if (!o.help) checkOptions(o);
  return o;
}

// ---- Files

std::string systemReason(int error) { return std::strerror(error); }

// The folder a file goes to must exist and take files; checked before any
// work, with the system's reason.
void checkFolderOf(const fs::path& file, const std::string& what) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    throw RunError(what + " " + file.string() + ": cannot write into " + folder.string() + ": " + systemReason(errno));
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw RunError(what + " " + file.string() + ": " + folder.string() + " is not a folder");
}

std::ifstream openInput(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RunError(path.string() + ": cannot be read: " + systemReason(errno));
  return in;
}

std::string readText(const fs::path& path) {
  std::ifstream in = openInput(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file written beside its target under a name of its own and renamed onto
// it at the end; removed unless committed.
class PendingFile {
 public:
  explicit PendingFile(fs::path target) : target_(std::move(target)) {
    temporary_ = target_;
    temporary_ += ".part-" + std::to_string(::getpid());
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) throw RunError(target_.string() + ": cannot be written: " + systemReason(errno));
    ::close(fd);
  }
  ~PendingFile() {
    if (!committed_) ::unlink(temporary_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const fs::path& path() const { return temporary_; }
  void commit() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
      throw RunError(target_.string() + ": cannot be written: " + systemReason(errno));
    committed_ = true;
  }

 private:
  fs::path target_, temporary_;
  bool committed_ = false;
};

fs::path materialLibraryOf(const fs::path& obj) {
  fs::path mtl = obj;
  return mtl.replace_extension(".mtl");
}

// What a run replaces: a failed run removes them, so that no earlier
// result stands for this run's.
std::vector<fs::path> targetsOf(const Options& o) {
  std::vector<fs::path> targets{o.output};
  if (lowerExtension(o.output) == ".obj") targets.push_back(materialLibraryOf(o.output));
  if (o.preview) targets.push_back(*o.preview);
  return targets;
}

// ---- Progress

// Tells stage, hairs and elapsed time on standard error once a run takes
// longer than a second: as each stage ends, and every second while one runs.
class Progress : public sample::StageObserver {
 public:
  Progress(std::ostream& err, bool quiet) : err_(err), quiet_(quiet), start_(Clock::now()) {
    if (!quiet_) ticker_ = std::thread([this] { tick(); });
  }
  ~Progress() override {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (ticker_.joinable()) ticker_.join();
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void setHairs(std::size_t hairs) { hairs_ = hairs; }
  double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  void begin(const std::string& stage) {
    const std::lock_guard lock(mutex_);
    stage_ = stage;
    stageStart_ = Clock::now();
  }
  void end(double seconds) {
    const std::lock_guard lock(mutex_);
    if (!quiet_ && elapsed() > kQuiet) line("done in " + fixed(seconds) + " s");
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
    err_ << "strandloom: [" << std::setw(6) << fixed(elapsed()) << " s] " << stage_ << ": ";
    if (hairs_ > 0) err_ << hairs_ << " hairs, ";
    err_ << what << std::endl;
  }

  void tick() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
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

template <class Fn>
auto staged(Progress& progress, const std::string& stage, Fn&& fn) {
  progress.begin(stage);
  const auto start = Clock::now();
  auto result = fn();
  progress.end(std::chrono::duration<double>(Clock::now() - start).count());
  return result;
}

// Sends what the library prints on standard output to standard error, or
// nowhere, while it lives, so that standard output holds only the summary.
class LibraryConsole {
 public:
  explicit LibraryConsole(bool quiet) {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int target = quiet ? ::open("/dev/null", O_WRONLY) : ::dup(STDERR_FILENO);
    if (saved_ >= 0 && target >= 0) ::dup2(target, STDOUT_FILENO);
    if (target >= 0) ::close(target);
  }
  ~LibraryConsole() {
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
};

Inputs readInputs(const Options& o) {
  Inputs inputs;
  {
    std::ifstream in = openInput(o.inputs[0]);
    inputs.scalp = readScalpObj(in, o.inputs[0]);
  }
  if (o.weightsFile) {
    std::ifstream in = openInput(*o.weightsFile);
    readWeights(in, o.weightsFile->string(), inputs.scalp.shape.positions.size(), inputs.scalp.groups);
  }
  std::ifstream in = openInput(o.inputs[1]);
  inputs.hairs = lowerExtension(o.inputs[1]) == ".hair" ? readHairFile(in, o.inputs[1]).strands
                                                        : readHairObj(in, o.inputs[1]);
  if (inputs.hairs.empty()) throw RunError(o.inputs[1] + ": no hairs: nothing to build");
  return inputs;
}

StripSettings chosenSettings(const Options& o) {
  StripSettings settings;
  if (o.settingsFile) settings.setFromJson(readText(*o.settingsFile), o.settingsFile->string());
  for (const auto& [option, value] : o.settingOptions) settings.setOption(option, value ? &*value : nullptr);
  return settings;
}

void checkGroupsExist(const StripSettings& settings, const ScalpInput& scalp, const std::string& label) {
  for (const char* name : {"column-group", "row-group", "keep-group"}) {
    const std::string& group = settings[name].text;
    if (group.empty()) continue;
    const std::u8string wanted(group.begin(), group.end());
    if (std::none_of(scalp.groups.begin(), scalp.groups.end(), [&](const ScalpGroup& g) { return g.name == wanted; }))
      throw RunError(std::string("--") + name + " " + group + ": " + label + " has no vertex group of that name");
  }
}

struct Built {
  // The host records the request's mesh lives in.
  std::unique_ptr<sample::HairScene> scene;
  sample::RequestResult request;
  sample::StripCensus census;
  double buildSeconds = 0.0;
};

Built buildCards(const Options& o, const Inputs& inputs, const StripSettings& settings, Progress& progress) {
  Built built;
  built.scene = std::make_unique<sample::HairScene>(inputs.scalp.shape, inputs.scalp.groups);
  int keys = 0;
  for (const Strand& s : inputs.hairs) keys = std::max(keys, static_cast<int>(s.size()));
  sample::HairSystemSample& system =
      built.scene->addSystem("strands", settings["closed"].on, inputs.hairs, keys, settings.members());
  const sample::ExportLibrary library(o.library);
  const sample::ExportTable exports = library.exports();
  if (exports.setThreads != nullptr) exports.setThreads(o.threads.value_or(0));
  {
    const LibraryConsole console(o.quiet);
    built.request =
        sample::runBuildRequest(exports, *built.scene, system, !settings["row-group"].text.empty(), progress);
  }
  for (const double s : built.request.times.seconds) built.buildSeconds += s;
  if (built.request.built.vertices <= 0 || built.request.built.polygons <= 0)
    throw RunError("nothing to build: the library made no strips of the " + std::to_string(inputs.hairs.size()) +
                   " hairs (their roots must lie on or near the scalp)");
  built.census = sample::censusOf(built.request);
  return built;
}

struct Summary {
  std::size_t hairs = 0;
  std::array<int, sample::kStripKinds> open{}, closed{};
  sample::MeshCounts mesh;
  WrittenCounts written;
  double seconds = 0.0;
};

Summary summaryOf(const Inputs& inputs, const Built& built, const WrittenCounts& written, double seconds) {
  Summary s{inputs.hairs.size(), {}, {}, built.request.built, written, seconds};
  for (int kind = 1; kind <= sample::kStripKinds; ++kind) {
    s.open[static_cast<std::size_t>(kind - 1)] = built.census.count(kind, false);
    s.closed[static_cast<std::size_t>(kind - 1)] = built.census.count(kind, true);
  }
  return s;
}

void printSummary(std::ostream& out, const Options& o, const Summary& s) {
  if (o.json) {
    nlohmann::json kinds = nlohmann::json::array();
    for (std::size_t k = 0; k < s.open.size(); ++k)
      kinds.push_back({{"kind", k + 1}, {"columns", k + 1}, {"open", s.open[k]}, {"closed", s.closed[k]}});
    nlohmann::json summary = {
        {"hairs", s.hairs},
        {"strips", kinds},
        {"vertices", s.mesh.vertices},
        {"edges", s.mesh.edges},
        {"loops", s.mesh.loops},
        {"polygons", s.mesh.polygons},
        {"output", {{"file", o.output.string()}, {"vertices", s.written.vertices}, {"faces", s.written.faces}}},
        {"seconds", s.seconds}};
    if (o.preview) summary["preview"] = o.preview->string();
    out << summary.dump() << '\n';
    return;
  }
  int strips = 0;
  std::ostringstream kinds;
  for (std::size_t k = 0; k < s.open.size(); ++k) {
    strips += s.open[k] + s.closed[k];
    kinds << (k == 0 ? "" : ", ") << "kind " << k + 1 << ": " << s.open[k] + s.closed[k];
    if (s.closed[k] > 0) kinds << " (" << s.closed[k] << " closed)";
  }
  out << "strandloom: " << s.hairs << " hairs -> " << strips << " strips (" << kinds.str() << "), " << s.mesh.vertices
      << " vertices, " << s.mesh.polygons << " polygons in " << std::fixed << std::setprecision(2) << s.seconds
      << " s -> " << o.output.string() << '\n';
}

sample::ObjObject builtStrips(const Built& built) {
  sample::ObjObject strips = sample::stripObject("strips", built.request, built.census);
  sample::checkUvBands(strips);
  return strips;
}

int runCards(const Options& o, std::ostream& out, std::ostream& err) {
  checkFolderOf(o.output, "-o");
  if (o.preview) checkFolderOf(*o.preview, "--preview");
  const StripSettings settings = chosenSettings(o);
  Progress progress(err, o.quiet);
  const Inputs inputs = staged(progress, "reading the inputs", [&] { return readInputs(o); });
  checkGroupsExist(settings, inputs.scalp, o.inputs[0]);
  progress.setHairs(inputs.hairs.size());
  const Built built = buildCards(o, inputs, settings, progress);

  CardScene cards{builtStrips(built), std::nullopt};
  sample::ObjObject scalp = scalpObject(inputs.scalp.shape);
  if (o.withScalp) cards.scalp = scalp;
  const bool obj = lowerExtension(o.output) == ".obj";
  PendingFile output(o.output);
  std::optional<PendingFile> mtl, preview;
  const WrittenCounts written = staged(progress, "writing " + o.output.string(), [&] {
    if (!obj) return writeCardsGlb(cards, output.path());
    mtl.emplace(materialLibraryOf(o.output));
    return writeCardsObj(cards, output.path(), mtl->path(), materialLibraryOf(o.output).filename().string());
  });
  if (o.preview) {
    preview.emplace(*o.preview);
    // The picture shows the scalp whether or not the file holds it.
    const CardScene shown{cards.strips, std::move(scalp)};
    staged(progress, "drawing the preview", [&] {
      writePreview(shown, preview->path());
      return 0;
    });
  }
  if (mtl) mtl->commit();
  if (preview) preview->commit();
  output.commit();
  printSummary(out, o, summaryOf(inputs, built, written, progress.elapsed()));
  return kExitDone;
}

template <class Writer>
void writeFile(const fs::path& path, Writer&& write) {
  PendingFile file(path);
  {
    std::ofstream out(file.path(), std::ios::binary);
    write(out);
    if (!out.flush()) throw RunError(path.string() + ": cannot be written");
  }
  file.commit();
}

// The bundled sample as the inputs of a run: the scalp with its column
// weights, and the hairs of each of its systems.
int writeSample(const SampleRequest& request, std::ostream& out) {
  std::error_code error;
  if (!fs::is_directory(request.folder, error))
    throw RunError("--write-sample " + request.folder.string() + ": no such folder");
  sample::SampleSize size;
  if (request.faces) size = sample::SampleSize::of(size.hairs, size.keys, *request.faces);
  if (request.hairs) size.hairs = *request.hairs;
  if (request.keys) size.keys = *request.keys;
  const MeshShape scalp = sample::sampleScalp(size);
  writeFile(request.folder / "scalp.obj", [&](std::ostream& o) { writeScalpObj(o, scalp); });
  writeFile(request.folder / "scalp_weights.txt",
            [&](std::ostream& o) { writeWeights(o, sample::sampleScalpGroups(scalp)); });
  std::size_t hairs = 0;
  for (const sample::SampleSystem& system : sample::sampleSystems(size)) {
    const std::string name = system.closed ? "hairs_closed.obj" : "hairs_open.obj";
    writeFile(request.folder / name, [&](std::ostream& o) { writeHairObj(o, system.hairs); });
    hairs += system.hairs.size();
  }
  out << "strandloom: the sample, " << hairs << " hairs on a scalp of " << scalp.faces.size() << " faces, written to "
      << request.folder.string() << " (scalp.obj, scalp_weights.txt, hairs_open.obj, hairs_closed.obj)\n";
  return kExitDone;
}

void removeStale(const std::vector<fs::path>& targets) {
  for (const fs::path& target : targets) {
    std::error_code ignored;
    fs::remove(target, ignored);
  }
}

}  // namespace

std::string usage() {
  return "usage: strandloom SCALP.obj HAIRS.(obj|hair) -o OUT.(obj|glb) [options]\n"
         "       strandloom --write-sample FOLDER [--hairs N] [--keys N] [--faces N]\n"
         "\n"
         "Makes the hairs into polygon strips (hair cards) on the scalp through the strandloom\n"
         "library, as the Blender add-on does. The scalp is a Wavefront OBJ (its OBJ groups are\n"
         "vertex groups of weight 1); the hairs are OBJ polylines ('l', roots first) or a .hair\n"
         "file, in the scalp's space with their roots on or near it. OBJ files are Y up.\n"
         "\n"
         "Files:\n"
         "  -o, --output OUT.obj|OUT.glb\n"
         "      the cards: OBJ with normals, UVs and one group and material per strip kind\n"
         "      (OUT.mtl beside it), or binary glTF 2.0; written whole or not at all, into a\n"
         "      folder that must exist\n"
         "  --with-scalp      the scalp in the same file too\n"
         "  --preview FILE.png\n"
         "      a picture of the cards from the front right, coloured by strip kind\n"
         "  --weights FILE    scalp vertex-group weights, lines of GROUP VERTEX WEIGHT (VERTEX\n"
         "                    from 1, WEIGHT 0 to 1)\n"
         "  --settings FILE.json\n"
         "      strip settings as a JSON object, keys named as the options below (\"columns\": 3,\n"
         "      \"closed\": true, \"remove-close\": 0.01); options on the command line win\n"
         "  --library FILE    the strandloom library to use\n"
         "  --threads N       threads the library builds on (0, the default: every hardware\n"
         "                    thread; 1 builds in one)\n"
         "\n"
         "Strip settings:\n" +
         settingsHelp() +
         "\n"
         "Output:\n"
         "  -q, --quiet       no progress and no library console lines\n"
         "  --json            the summary as one JSON object on standard output\n"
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
    err << "strandloom: " << e.what() << "\nrun strandloom --help for the options\n";
    return kExitUsage;
  }
  if (options.help) {
    out << usage();
    return kExitDone;
  }
  try {
    if (options.sample) return writeSample(*options.sample, out);
    return runCards(options, out, err);
  } catch (const std::bad_alloc&) {
    err << "strandloom: out of memory\n";
  } catch (const std::exception& e) {
    err << "strandloom: " << e.what() << '\n';
  }
  if (!options.sample) removeStale(targetsOf(options));
  return kExitFailed;
}

}  // namespace sl::cli
