// The command line as a pipeline trusts it: a full disk, a folder where an
// output goes, Blender's edge-by-edge hair export, roots off the scalp, a
// stray point, the library's console lines, an installed copy, --json on
// failure, hostile option values, whole widths and the up axis.
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/cli/command_line.h"
#include "tools/cli/hair_inputs.h"
#include "tools/cli/library_path.h"
#include "tools/cli/tests/cli_fixture.h"
#include "tools/sample/obj_writer.h"

// posix_spawn takes the child's environment as an argument, and runProgram hands over this
// process's own through it. The declaration stands outside the namespaces because inside one it
// would name a different variable from the C library's.
extern char** environ;

namespace sl::cli {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Takes the left side by value, so that a shared list such as kScene is copied and stays as it is.
// The right side's words follow in order, which keeps an option and its value next to each other.
Args operator+(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tests write "@/" for their own folder in what they give to run(), and expect file(...) paths
// back. runProgram hands its arguments on unchanged, so its callers spell the paths with
// file(...).
const Args kScene = {"@/scalp.obj", "@/hairs.obj"};

// The whole of standard output has to be one JSON document: a stray line beside it fails the
// parse. With exceptions turned off a bad parse gives a discarded value, reported here together
// with both streams instead of ending the test by a throw.
nlohmann::json jsonOf(const RunResult& r) {
  const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << r.out << r.err;
  return j;
}

// A directory iterator gives entries in no set order, so the names are sorted to compare with a
// written list. It does not descend: a folder counts as one name.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The OBJ's text below its first line, which names its material library.
std::string body(const std::string& obj) { return obj.substr(obj.find('\n')); }

// A case's name for the test's: its `what`, letters and digits kept.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest takes letters, digits and underscores in a parameter's name, and wants the names in
  // a suite to differ: "one stray" becomes "one_stray", and two cases that differ in punctuation
  // alone would clash. The cast matters because isalnum is undefined for a negative char.
  std::string name = info.param.what;
  for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// ---- A full disk

// A folder whose files cannot grow past a few kilobytes: a 2 MiB tmpfs
// filled but for 8 KiB where the machine lets the test mount one, else a
// limit on the size of every file the process writes while a run lasts.
class SmallDisk {
 public:
  explicit SmallDisk(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    // Mounting needs rights that an ordinary user lacks. A failure here is no error: mounted_
    // stays false, and during() then limits file sizes instead.
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=2m") == 0;
    if (!mounted_) return;
    struct statvfs space {};
    ::statvfs(folder_.c_str(), &space);
    const std::size_t free = static_cast<std::size_t>(space.f_bavail) * space.f_bsize;
    std::ofstream filler(folder_ / "filler", std::ios::binary);
    // With 2097152 bytes free the filler takes 2088960 and leaves 8192. The stream closes at the
    // end of the constructor, so the space is gone before a run starts.
    filler << std::string(free - 8192, 'x');
  }
  ~SmallDisk() {
    // The mount belongs to the system, not to the process, and would outlast the test. The object
    // is a local of the test's body, so this runs before the fixture is torn down.
    if (mounted_) ::umount(folder_.c_str());
  }
  // A copy would unmount the same folder a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  template <class Fn>
  RunResult during(Fn&& run) const {
    // The filled tmpfs needs no further help; what follows is for the folder that could not be
    // mounted.
    if (mounted_) return run();
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Lowers the soft limit and keeps the hard one: a process without special rights can raise its
    // soft limit again up to the hard one, but cannot undo a lowered hard limit.
    const rlimit small{8192, saved.rlim_max};
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with EFBIG, the error the test wants to see told. It has to be ignored
    // before the limit is set.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    RunResult r = run();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    return r;
  }
  // The system's texts for ENOSPC and EFBIG. The test also reads from it which of the two ways is
  // in use.
  std::string reason() const { return mounted_ ? "No space left on device" : "File too large"; }
  std::vector<std::string> leftBehind() const {
    std::vector<std::string> names = filesIn(folder_);
    // The filler is the constructor's own, not something a run left. Without a mount there is
    // none, and nothing is erased.
    std::erase(names, "filler");
    return names;
  }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

struct FullDiskCase {
  const char* what;
  Args args;
  const char* named;  // the file the message names
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages; without
// it, it would print the struct's raw bytes.
void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.what; }

// The parameter comes in through WithParamInterface, beside the fixture, so that CliTest itself
// stays free of parameters and also serves the plain TEST_F tests.
class FullDisk : public CliTest, public ::testing::WithParamInterface<FullDiskCase> {};

// In the first two cases the output itself goes to the full folder. In the third the cards have
// room and the preview alone fails, yet the earlier cards.glb must survive: one file that cannot
// be written fails the run for all of them.
const FullDiskCase kFullDisks[] = {
    {"glb", {"-o", "@/full/cards.glb"}, "full/cards.glb"},
    {"obj", {"-o", "@/full/cards.obj"}, "full/cards.obj"},
    {"preview", {"-o", "@/cards.glb", "--preview", "@/full/cards.png"}, "full/cards.png"},
};

TEST_P(FullDisk, FailsNamingTheFileAndLeavesNothing) {
  const FullDiskCase& c = GetParam();
  // In the preview case this is the very file the run is told to replace; in the other two it is a
  // bystander.
  write("cards.glb", "an earlier result");
  const SmallDisk disk(file("full"));
  const RunResult r = disk.during([&] { return run(kScene + c.args + Args{"--json", "-q", "--with-scalp"}); });
  EXPECT_EQ(r.code, kExitFailed) << r.out;
  const bool mounted = disk.reason() == "No space left on device";
  // Where the process limits file sizes, whichever file grows past the
  // limit first is the one named.
  if (mounted) {
    EXPECT_NE(r.err.find(file(c.named).string() + ": cannot be written: " + disk.reason()), std::string::npos) << r.err;
  }
  EXPECT_NE(r.err.find("cannot be written: " + disk.reason()), std::string::npos) << r.err;
  // A name with ".part-" in it is not one the user gave, so the message has to speak of the target
  // instead.
  EXPECT_EQ(r.err.find(".part-"), std::string::npos) << r.err;
  const nlohmann::json j = jsonOf(r);
  EXPECT_EQ(j["ok"], false);
  EXPECT_EQ(j["exit"], kExitFailed);
  EXPECT_EQ(disk.leftBehind(), std::vector<std::string>{});
  EXPECT_EQ(read("cards.glb"), "an earlier result");
  // The exact list also catches a leftover beside the cards, outside the full folder. The scalp
  // and the two hair files are the fixture's, "full" is the folder SmallDisk made.
  EXPECT_EQ(filesIn(file("")), (std::vector<std::string>{"cards.glb", "full", "hairs.hair", "hairs.obj", "scalp.obj"}));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, FullDisk, ::testing::ValuesIn(kFullDisks), caseName<FullDiskCase>);

// ---- Targets that are not regular files, and what a failed run leaves

struct TargetCase {
  const char* what;
  Args args;
  const char* folder;   // made before the run, where a file goes
  // How the message begins: the option at fault. The test appends the folder's path and the
  // reason.
  const char* message;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.what; }

class Targets : public CliTest, public ::testing::WithParamInterface<TargetCase> {};

// No option names the .mtl: its place follows from the .obj's, so the second case expects the
// blame on -o though the path told is out.mtl.
const TargetCase kTargets[] = {
    {"output is a folder", {"-o", "@/out.glb"}, "out.glb", "-o " },
    {"material library is a folder", {"-o", "@/out.obj"}, "out.mtl", "-o "},
    {"preview is a folder", {"-o", "@/out.glb", "--preview", "@/p.png"}, "p.png", "--preview "},
};

TEST_P(Targets, AreErrorsBeforeAnyWorkAndStayAsTheyWere) {
  const TargetCase& c = GetParam();
  fs::create_directories(file(c.folder));
  // With a file inside, the folder shows afterwards that it was neither replaced nor emptied.
  write(std::string(c.folder) + "/mine.txt", "the user's");
  const RunResult r = run(kScene + c.args);
  EXPECT_EQ(r.code, kExitFailed);
  EXPECT_NE(r.err.find(c.message + file(c.folder).string() + ": a folder is there"), std::string::npos) << r.err;
  EXPECT_EQ(read(std::string(c.folder) + "/mine.txt"), "the user's");
  // In the first case out.glb is the folder made above and rightly still exists; what must not be
  // there in any case is a file of that name.
  EXPECT_FALSE(fs::exists(file("out.glb")) && !fs::is_directory(file("out.glb")));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Targets, ::testing::ValuesIn(kTargets), caseName<TargetCase>);

TEST_F(CliTest, DeviceAsATargetIsRefused) {
  // The check has to follow the link: the link itself is no device, its target is.
  fs::create_symlink("/dev/null", file("out.glb"));
  const RunResult r = run(kScene + Args{"-o", "@/out.glb"});
  EXPECT_EQ(r.code, kExitFailed);
  EXPECT_NE(r.err.find("out.glb: a device is there"), std::string::npos) << r.err;
}

// An input error leaves an earlier preview and a hand-made .mtl alone.
TEST_F(CliTest, FailedRunKeepsWhatItDidNotWrite) {
  write("p.png", "an earlier picture");
  write("out.mtl", "hand-made");
  // One vertex, but a line element that asks for vertex 2: the run fails on its input, with both
  // output paths already occupied by files it did not make.
  write("bad.obj", "v 0 0 0\nl 1 2\n");
  const RunResult r = run({"@/scalp.obj", "@/bad.obj", "-o", "@/out.obj", "--preview", "@/p.png"});
  EXPECT_EQ(r.code, kExitFailed);
  EXPECT_EQ(read("p.png"), "an earlier picture");
  EXPECT_EQ(read("out.mtl"), "hand-made");
  EXPECT_FALSE(fs::exists(file("out.obj")));
}

// ---- Blender's hair exported edge by edge

// The hairs as a mesh of two-point `l` elements, one per segment, sharing
// their end vertices, in an order and direction of `shuffle`'s choice.
std::string edgeObj(const std::vector<Strand>& hairs, bool shuffled, bool tipsFirst) {
  std::ostringstream out;
  std::vector<std::pair<std::size_t, std::size_t>> edges;
  // OBJ counts vertices from 1, across the whole file. A first hair of 6 points takes vertices 1
  // to 6 and gives the edges 1-2 to 5-6; the second hair starts at 7.
  std::size_t next = 1;
  for (const Strand& hair : hairs) {
    const std::size_t first = next;
    // Tips first turns the order of the points in the file, while the edges still run from each
    // vertex to the next one written.
    for (std::size_t p = 0; p < hair.size(); ++p) sample::writeYUp(out, "v", hair[tipsFirst ? hair.size() - 1 - p : p]);
    for (std::size_t p = 0; p + 1 < hair.size(); ++p) edges.emplace_back(first + p, first + p + 1);
    next += hair.size();
  }
  if (shuffled) {
    // A fixed scatter: every seventh edge in turn, every other one turned.
    std::vector<std::pair<std::size_t, std::size_t>> scattered;
    // The seven starts split the edges by remainder, so each is taken exactly once: 0, 7, 14 and
    // so on, then 1, 8, 15. With 5 edges a hair, edges 7 apart belong to different hairs. Those
    // with an odd index have their ends swapped.
    for (std::size_t start = 0; start < 7; ++start)
      for (std::size_t e = start; e < edges.size(); e += 7)
        scattered.push_back(e % 2 == 0 ? edges[e] : std::pair{edges[e].second, edges[e].first});
    edges = scattered;
  }
  for (const auto& [a, b] : edges) out << "l " << a << ' ' << b << '\n';
  return out.str();
}

std::vector<std::string> sortedVertices(const std::string& obj) {
  std::istringstream lines(obj);
  std::vector<std::string> vertices;
  for (std::string line; std::getline(lines, line);) {
    // The space after the v keeps vt and vn lines out. Faces are left out too, as their indices
    // change with the order of the hairs.
    if (line.starts_with("v ")) vertices.push_back(line);
  }
  std::sort(vertices.begin(), vertices.end());
  return vertices;
}

struct EdgeCase {
  const char* what;
  bool shuffled, tipsFirst;
};

class EdgeHairs : public CliTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeHairs, JoinIntoTheWholeHairs) {
  // The baseline: the same hairs, each written as one polyline.
  ASSERT_EQ(run(kScene + Args{"-o", "@/whole.obj", "-q"}).code, kExitDone);
  write("edges.obj", edgeObj(hairs_, GetParam().shuffled, GetParam().tipsFirst));
  const RunResult r = run({"@/scalp.obj", "@/edges.obj", "-o", "@/edges_out.obj", "-q", "--json"});
  ASSERT_EQ(r.code, kExitDone) << r.err;
  const nlohmann::json j = jsonOf(r);
  // Counts hairs after joining: 16 hairs of 6 points arrive as 80 elements of two points and have
  // to come out as 16 again.
  EXPECT_EQ(j["hairs_read"], 16);
  EXPECT_EQ(j["line_elements"], 16 * 5);
  EXPECT_EQ(j["hairs_joined"], 16);
  // Walked from the first free end in the file: in order, that is the root,
  // or the tip of a hair written tip first, which is then turned.
  if (!GetParam().shuffled) {
    EXPECT_EQ(j["hairs_turned"], GetParam().tipsFirst ? 16 : 0);
  }
  // The hairs come in another order; each strip is the same.
  EXPECT_TRUE(sortedVertices(read("edges_out.obj")) == sortedVertices(read("whole.obj")));
  // Run again without --json for the summary in words, which goes to standard output even under
  // -q.
  const RunResult text = run({"@/scalp.obj", "@/edges.obj", "-o", "@/edges_text.obj", "-q"});
  EXPECT_NE(text.out.find("16 hairs read from 80 line elements joined end to end"), std::string::npos) << text.out;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, EdgeHairs,
                         ::testing::Values(EdgeCase{"in_order", false, false}, EdgeCase{"tips_first_in_order", false, true},
                                           EdgeCase{"scattered", true, false},
                                           EdgeCase{"tips_first_scattered", true, true}),
                         caseName<EdgeCase>);

// Elements join only where exactly two end at one vertex; a polyline of
// its own stays as written, root first.
TEST(HairObjJoins, OnlyWhereTwoElementsMeet) {
  struct Case {
    const char* what;
    const char* lines;
    // One entry for each strand read, in step with the flags below it.
    std::vector<std::size_t> sizes;
    std::vector<bool> joined;
  };
  // In the chain, vertices 2 and 3 each end two elements, so three edges become one strand of 4
  // points. In the fork, vertex 2 ends three, and nothing joins. Polyline and edge share vertex 3:
  // 3 + 2 - 1 = 4 points. The ring has no free end, so its strand of 4 points repeats the vertex
  // where it was opened.
  const Case cases[] = {
      {"polylines", "l 1 2 3\nl 4 5 6\n", {3, 3}, {false, false}},
      {"a chain", "l 2 3\nl 1 2\nl 3 4\n", {4}, {true}},
      {"a fork stays apart", "l 1 2\nl 2 3\nl 2 4\n", {2, 2, 2}, {false, false, false}},
      {"polyline and edge", "l 1 2 3\nl 3 4\n", {4}, {true}},
      {"a ring opened", "l 1 2\nl 2 3\nl 3 1\n", {4}, {true}},
  };
  for (const Case& c : cases) {
    std::istringstream in(std::string("v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\n") + c.lines);
    const HairObj hairs = readHairObj(in, "h.obj");
    std::vector<std::size_t> sizes;
    for (const Strand& s : hairs.strands) sizes.push_back(s.size());
    EXPECT_EQ(sizes, c.sizes) << c.what;
    EXPECT_EQ(hairs.joined, c.joined) << c.what;
  }
}

// ---- Roots off the scalp, and a stray point

struct HairCheckCase {
  const char* what;
  std::size_t moved;  // hairs moved up by 50, first ones first
  Args extra;
  const char* warning;  // the kind told, or nullptr
  std::size_t hairs;    // how many it tells of
};

class HairChecks : public CliTest, public ::testing::WithParamInterface<HairCheckCase> {};

// The first case shows that the fixture's roots lie on the scalp as they are. In the last, a lift
// of 50 stays within the stated 60, so the same four hairs go untold.
const HairCheckCase kHairChecks[] = {
    {"on the scalp", 0, {}, nullptr, 0},
    {"all off", 16, {}, "roots_off_scalp", 16},
    {"four off", 4, {}, "roots_off_scalp", 4},
    {"off within a stated tolerance", 4, {"--root-tolerance", "60"}, nullptr, 0},
};

TEST_P(HairChecks, TellRootsOffTheScalp) {
  const HairCheckCase& c = GetParam();
  std::vector<Strand> hairs = hairs_;
  for (std::size_t h = 0; h < c.moved; ++h) {
    // Moves every point, not the root alone: the hair keeps its length, and no warning about long
    // hairs joins the one expected.
    for (auto& p : hairs[h]) p[2] += 50.0f;
  }
  std::ostringstream obj;
  writeHairObj(obj, hairs);
  write("moved.obj", obj.str());
  const RunResult r = run(Args{"@/scalp.obj", "@/moved.obj", "-o", "@/out.glb", "--json", "-q"} + c.extra);
  const nlohmann::json j = jsonOf(r);
  if (c.warning == nullptr) {
    EXPECT_EQ(j["warnings"].size(), 0u) << r.err;
    EXPECT_EQ(r.err, "");
    return;
  }
  // Has to stop the test on failure: j is const, and indexing into an empty const array is
  // undefined in this JSON library.
  ASSERT_EQ(j["warnings"].size(), 1u) << r.out;
  EXPECT_EQ(j["warnings"][0]["kind"], c.warning);
  EXPECT_EQ(j["warnings"][0]["hairs"], c.hairs);
  // The warning is also told in words on standard error, with --json and -q both given.
  EXPECT_NE(r.err.find("strandloom: warning: " + std::to_string(c.hairs) + " of 16 hairs have their roots farther than"),
            std::string::npos)
      << r.err;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, HairChecks, ::testing::ValuesIn(kHairChecks), caseName<HairCheckCase>);

// One finite point at 3e38 makes the longest hair, and rows go in
// proportion to it: the run tells of the hair, and --max-hair-length
// leaves it out so that the rest get their rows.
TEST_F(CliTest, StrayPointIsToldAndLeftOutOnRequest) {
  std::vector<Strand> hairs = hairs_;
  // Finite, as the largest float is about 3.4e38, but its square is beyond a float. It is the
  // fourth point of the seventh hair.
  hairs[6][3][0] = 3e38f;
  std::ostringstream stray, rest;
  writeHairObj(stray, hairs);
  // Only after the stray file's text has been made: the second text is the same hairs without the
  // seventh.
  hairs.erase(hairs.begin() + 6);
  writeHairObj(rest, hairs);
  write("stray.obj", stray.str());
  write("rest.obj", rest.str());
  const nlohmann::json clean = jsonOf(run({"@/scalp.obj", "@/rest.obj", "-o", "@/rest.obj.glb", "--json", "-q"}));

  const RunResult told = run({"@/scalp.obj", "@/stray.obj", "-o", "@/a.glb", "--json", "-q"});
  const nlohmann::json j = jsonOf(told);
  ASSERT_EQ(j["warnings"].size(), 1u);
  EXPECT_EQ(j["warnings"][0]["kind"], "long_hairs");
  // Hairs are numbered from 1 in what the user reads, so index 6 is told as 7.
  EXPECT_EQ(j["warnings"][0]["numbers"], nlohmann::json::array({7}));
  EXPECT_NE(told.err.find("1 of 16 hairs is longer than 10 times the median length"), std::string::npos) << told.err;
  EXPECT_NE(told.err.find("(hair 7,"), std::string::npos) << told.err;

  const nlohmann::json left = jsonOf(run({"@/scalp.obj", "@/stray.obj", "-o", "@/b.glb", "--json", "-q",
                                          "--max-hair-length", "2"}));
  // Still counts the hair that is left out: 16 read, 1 left out, 15 made into cards. Vertices and
  // polygons must match the file that lacked the hair from the start, so its length no longer
  // sways the rows.
  EXPECT_EQ(left["hairs_read"], 16);
  EXPECT_EQ(left["hairs_left_out"], 1);
  EXPECT_EQ(left["hairs"], 15);
  EXPECT_EQ(left["vertices"], clean["vertices"]);
  EXPECT_EQ(left["polygons"], clean["polygons"]);
}

// ---- The library's console lines, through the program itself

RunResult runProgram(const Args& args, const fs::path& program = STRANDLOOM_PROGRAM) {
  // The process id keeps test programs that run side by side out of each other's files. Calls
  // within one process reuse the names, and opening with O_TRUNC clears what was there.
  const fs::path out = fs::temp_directory_path() / ("strandloom_program_" + std::to_string(::getpid()) + ".out");
  const fs::path err = fs::path(out).replace_extension(".err");
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all{program.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers reach into the strings of `all`, which must therefore be complete by now and stay
  // unchanged until the spawn. The list has to end in a null pointer.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  RunResult r;
  // posix_spawn returns an error number instead of setting errno, so anything but 0 means that
  // there is no child to wait for.
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) r.code = -1;
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  // A child ended by a signal has no exit status and gets -1, which no real status (0 to 255) can
  // equal. Waiting also ensures that the output files are complete before they are read below.
  if (r.code == 0 && ::waitpid(pid, &status, 0) == pid) r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  r.out = slurp(out);
  r.err = slurp(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

// Lines of standard error that are not the command line's own.
std::size_t foreignLines(const std::string& err) {
  std::istringstream lines(err);
  std::size_t count = 0;
  // The command line starts its own lines with "strandloom: "; whatever lacks that counts as the
  // library's.
  for (std::string line; std::getline(lines, line);) count += line.starts_with("strandloom: ") ? 0 : 1;
  return count;
}

struct ConsoleCase {
  const char* what;
  Args extra;
  bool libraryOnStderr, logged;
};

class LibraryConsoleLines : public CliTest, public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(LibraryConsoleLines, StayOutOfTheTerminalUnlessAsked) {
  const ConsoleCase& c = GetParam();
  const RunResult r = runProgram(Args{file("scalp.obj").string(), file("hairs.obj").string(), "-o",
                                      file("out.glb").string()} +
                                 c.extra);
  ASSERT_EQ(r.code, kExitDone) << r.err;
  EXPECT_EQ(foreignLines(r.err) > 0, c.libraryOnStderr) << r.err;
  // Existence is asked first because file_size throws when there is no file.
  EXPECT_EQ(fs::exists(file("lib.log")) && fs::file_size(file("lib.log")) > 0, c.logged);
  EXPECT_NE(r.out.find("16 hairs -> 16 strips"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, LibraryConsoleLines,
    ::testing::Values(ConsoleCase{"by_default", {}, false, false}, ConsoleCase{"verbose", {"--verbose"}, true, false},
                      ConsoleCase{"quiet", {"--quiet"}, false, false}),
    caseName<ConsoleCase>);

TEST_F(CliTest, LogFileTakesTheLibraryLines) {
  const RunResult r = runProgram({file("scalp.obj").string(), file("hairs.obj").string(), "-o",
                                  file("out.glb").string(), "--log", file("lib.log").string()});
  ASSERT_EQ(r.code, kExitDone) << r.err;
  EXPECT_EQ(foreignLines(r.err), 0u) << r.err;
  EXPECT_GT(fs::file_size(file("lib.log")), 0u);
}

// ---- The library beside the program

TEST(LibraryFor, LooksBesideTheProgramThenInLibThenTheBuild) {
  const fs::path root = fs::temp_directory_path() / ("strandloom_libfor_" + std::to_string(::getpid()));
  // An earlier process with the same id may have left its folders here.
  fs::remove_all(root);
  fs::create_directories(root / "beside");
  fs::create_directories(root / "tree/bin");
  fs::create_directories(root / "tree/lib");
  fs::create_directories(root / "none");
  std::ofstream(root / "beside/libstrandloom64.so") << "x";
  std::ofstream(root / "tree/lib/libstrandloom64.so") << "x";
  // Nothing exists at this path: it is the last resort and is handed back without a look at the
  // disk.
  const std::string built = "/build/src/libstrandloom64.so";
  EXPECT_EQ(libraryFor(root / "beside", built), (root / "beside/libstrandloom64.so").string());
  // The library is in bin's sibling folder, and the path comes back without a "bin/.." in it,
  // since the strings are compared as they are.
  EXPECT_EQ(libraryFor(root / "tree/bin", built), (root / "tree/lib/libstrandloom64.so").string());
  EXPECT_EQ(libraryFor(root / "none", built), built);
  EXPECT_EQ(libraryFor("", built), built);
  fs::remove_all(root);
}

TEST_F(CliTest, CopyBesideItsLibraryRunsOnThatLibrary) {
  fs::create_directories(file("copy"));
  fs::copy_file(STRANDLOOM_PROGRAM, file("copy/strandloom"));
  // The library keeps its file name, by which it is looked for beside the program. The one from
  // the build is still in its place, so the summary's path below shows that the copy was
  // preferred.
  fs::copy_file(STRANDLOOM_LIBRARY_PATH, file("copy") / fs::path(STRANDLOOM_LIBRARY_PATH).filename());
  const RunResult r = runProgram({file("scalp.obj").string(), file("hairs.obj").string(), "-o",
                                  file("out.glb").string(), "--json"},
                                 file("copy/strandloom"));
  ASSERT_EQ(r.code, kExitDone) << r.err;
  EXPECT_EQ(jsonOf(r)["library"], (file("copy") / fs::path(STRANDLOOM_LIBRARY_PATH).filename()).string());
}

// ---- --json, messages and option values

struct MessageCase {
  const char* what;
  Args args;
  int code;
  const char* message;
  // A file to write before the run, with its bytes. Cases that need none leave both out.
  const char* file = nullptr;
  std::string bytes{};
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.what; }

class Messages : public CliTest, public ::testing::WithParamInterface<MessageCase> {};

// Defined above kMessages because that table is built from it: within one file such objects are
// initialized in the order they are written.
const Args kToGlb = {"-o", "@/out.glb"};

// Faults in the command line itself end in kExitUsage, faults in the files it names in
// kExitFailed, even where the same kind of value is at fault: 1e39 as an option is a usage error,
// in s.json a failure told with its line. The first settings case has "columns" on its third line,
// hence s.json:3.
const MessageCase kMessages[] = {
    {"hairs are a folder", Args{"@/scalp.obj", "@/dir.obj"} + kToGlb, kExitFailed,
     "dir.obj: cannot be read: it is a folder"},
    {"scalp is a folder", Args{"@/dir.obj", "@/hairs.obj"} + kToGlb, kExitFailed,
     "dir.obj: cannot be read: it is a folder"},
    {"hairs are a device", Args{"@/scalp.obj", "@/zero.hair"} + kToGlb, kExitFailed,
     "zero.hair: cannot be read: it is not a regular file"},
    {"missing value before an option", kScene + Args{"--columns", "-o", "@/out.glb"}, kExitUsage,
     "--columns: needs a value"},
    {"missing value before a short switch", kScene + kToGlb + Args{"--bow", "-q"}, kExitUsage, "--bow: needs a value"},
    {"width beyond a float", kScene + kToGlb + Args{"--mid-width", "1e39"}, kExitUsage,
     "--mid-width: 1e39 is out of range (beyond 3.40282347e+38)"},
    {"count beyond an integer", kScene + kToGlb + Args{"--columns", "1e10"}, kExitUsage, "--columns: 1e10 is"},
    {"settings value names its line", kScene + kToGlb + Args{"--settings", "@/s.json"}, kExitFailed,
     "s.json:3: \"columns\": 9 is out of range", "s.json", "{\n  \"points\": 8,\n  \"columns\": 9\n}\n"},
    {"settings value beyond a float", kScene + kToGlb + Args{"--settings", "@/s.json"}, kExitFailed,
     "s.json:2: \"tip-width\": 1e+39 is out of range", "s.json", "{\n \"tip-width\": 1e39}"},
    {"up axis of another name", kScene + kToGlb + Args{"--up", "x"}, kExitUsage, "--up: \"x\" is not y or z"},
    {"log and verbose", kScene + kToGlb + Args{"--log", "@/l.txt", "--verbose"}, kExitUsage, "--log FILE and --verbose"},
};

TEST_P(Messages, NameTheFileAndTheReasonAlsoInJson) {
  const MessageCase& c = GetParam();
  fs::create_directories(file("dir.obj"));
  // /dev/zero has no end, so the refusal has to come before an attempt to read the file whole.
  fs::create_symlink("/dev/zero", file("zero.hair"));
  if (c.file != nullptr) write(c.file, c.bytes);
  // Comes last on purpose of the check: a case such as "--columns" without its value fails on an
  // earlier word, and the error must still come out as JSON.
  const RunResult r = run(c.args + Args{"--json"});
  EXPECT_EQ(r.code, c.code);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  const nlohmann::json j = jsonOf(r);
  EXPECT_EQ(j["ok"], false);
  EXPECT_EQ(j["exit"], c.code);
  EXPECT_NE(j["error"].get<std::string>().find(c.message), std::string::npos) << j;
  EXPECT_FALSE(fs::exists(file("out.glb")));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Messages, ::testing::ValuesIn(kMessages), caseName<MessageCase>);

// Negative numbers are values, not options.
TEST_F(CliTest, NegativeValueIsTaken) {
  // Here "-0.5" follows --bow and is its value, whereas "-q" in the same place is reported above
  // as a missing one.
  EXPECT_EQ(run(kScene + Args{"-o", "@/out.glb", "--bow", "-0.5", "-q"}).code, kExitDone);
}

TEST_F(CliTest, JsonSummaryNamesEveryFileAndTheRemovedHairs) {
  const nlohmann::json j = jsonOf(run(kScene + Args{"-o", "@/out.obj", "--preview", "@/p.png", "--json", "-q",
                                                    "--remove-close", "0.3"}));
  EXPECT_EQ(j["ok"], true);
  EXPECT_EQ(j["files"], (nlohmann::json::array({file("out.obj").string(), file("out.mtl").string(),
                                                file("p.png").string()})));
  int strips = 0;
  for (const auto& k : j["strips"]) strips += k["open"].get<int>() + k["closed"].get<int>();
  // Makes sure that something was removed; otherwise the next line would hold with 0 removed as
  // well.
  EXPECT_LT(strips, 16);
  EXPECT_EQ(j["hairs_removed"], 16 - strips);
}

// ---- Reproducible runs

struct RepeatCase {
  const char* what;
  Args options;
};

// The long seed is beyond a signed 64-bit integer, whose largest value is 9223372036854775807, but
// fits an unsigned one.
const RepeatCase kRepeats[] = {
    {"open", {}},
    {"closed", {"--closed", "--columns", "3"}},
    {"random sides", {"--random-sides"}},
    {"angle thinning", {"--angle-thinning", "170", "--no-random-sides"}},
    {"removal", {"--remove-close", "0.3"}},
    {"columns", {"--columns", "4", "--closed", "--random-sides", "--seed", "12345678901234567890"}},
};

class Repeats : public CliTest, public ::testing::WithParamInterface<RepeatCase> {};

// The same inputs, options and library give the same bytes in every file,
// the library's random draws included.
TEST_P(Repeats, GiveTheSameFiles) {
  const Args args = kScene + GetParam().options + Args{"--with-scalp", "--preview", "@/p.png", "-q"};
  for (const char* out : {"@/cards.glb", "@/cards.obj"}) {
    std::vector<std::string> runs;
    for (int i = 0; i < 2; ++i) {
      const RunResult r = run(args + Args{"-o", out});
      ASSERT_EQ(r.code, kExitDone) << r.err;
      // Skips the "@/" to get the name that read() takes. Each run's files are read before the
      // next run writes over them, under the same names.
      const std::string name = out + 2;
      runs.push_back(read(name) + read("p.png") + (name.ends_with(".obj") ? read("cards.mtl") : ""));
    }
    EXPECT_TRUE(runs[0] == runs[1]) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Repeats, ::testing::ValuesIn(kRepeats), caseName<RepeatCase>);

// The seed is the one input of the random sides: another gives other sides,
// and the summary names the one used.
TEST_F(CliTest, SeedChoosesTheRandomSidesAndIsReported) {
  std::vector<std::string> cards;
  for (const Args& seed : {Args{}, Args{"--seed", "1"}, Args{"--seed", "2"}}) {
    const nlohmann::json j = jsonOf(run(kScene + seed + Args{"-o", "@/r.glb", "--random-sides", "--json", "-q"}));
    // Without --seed the summary has to name 1, and the first two outputs must then be equal.
    EXPECT_EQ(j["seed"], seed.empty() ? 1 : std::stoi(seed[1]));
    cards.push_back(read("r.glb"));
  }
  EXPECT_TRUE(cards[0] == cards[1]);
  EXPECT_FALSE(cards[1] == cards[2]);
  EXPECT_EQ(run(kScene + Args{"-o", "@/r.glb", "--seed", "-3"}).code, kExitUsage);
}

// ---- Whole widths

// With the three widths equal, no bow and rows far apart, every quad's
// shortest edge runs across the strip: the width given, edge to edge.
TEST_F(CliTest, WidthsAreWholeWidths) {
  const RunResult r = run(kScene + Args{"-o", "@/w.obj", "-q", "--columns", "1", "--points", "3", "--bow", "0",
                                        "--root-width", "0.1", "--mid-width", "0.1", "--tip-width", "0.1"});
  ASSERT_EQ(r.code, kExitDone) << r.err;
  std::istringstream obj(read("w.obj"));
  std::vector<std::array<double, 3>> vertices;
  double shortest = 1e9;
  for (std::string line; std::getline(obj, line);) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "v") {
      std::array<double, 3> p{};
      words >> p[0] >> p[1] >> p[2];
      vertices.push_back(p);
    } else if (tag == "f") {
      std::vector<std::size_t> corners;
      // A corner such as "3/1/1" is cut at its first slash and gives index 2, counted from 0.
      // Without a slash, find returns npos and the whole word is taken.
      for (std::string c; words >> c;) corners.push_back(std::stoul(c.substr(0, c.find('/'))) - 1);
      for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& a = vertices[corners[i]];
        // The remainder leads from the last corner back to the first, so the closing edge is
        // measured too.
        const auto& b = vertices[corners[(i + 1) % corners.size()]];
        shortest = std::min(shortest, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
      }
    }
  }
  // Were the widths taken as half widths, the shortest edge would come out as 0.2.
  EXPECT_NEAR(shortest, 0.1, 1e-4);
}

// ---- The up axis

// The same scene written Z up, or as a Y-up .hair file, read with --up
// gives the cards of the default files bit for bit.
TEST_F(CliTest, UpAxisOfTheInputs) {
  ASSERT_EQ(run(kScene + Args{"-o", "@/base.obj", "-q"}).code, kExitDone);
  std::ostringstream scalpZ, hairsZ;
  // Writes the coordinates as they are held, Z up, without the turn to Y up that writeHairObj
  // makes.
  const auto put = [](std::ostream& out, const hostbuild::Vec3& p) {
    out << 'v';
    for (const float c : p) {
      out << ' ';
      sample::putFloat(out, c);
    }
    out << '\n';
  };
  for (const auto& p : scalp_.positions) put(scalpZ, p);
  for (const auto& face : scalp_.faces) {
    scalpZ << 'f';
    for (const auto v : face) scalpZ << ' ' << v + 1;
    scalpZ << '\n';
  }
  std::size_t next = 1;
  for (const Strand& s : hairs_) {
    for (const auto& p : s) put(hairsZ, p);
    hairsZ << 'l';
    for (std::size_t p = 0; p < s.size(); ++p) hairsZ << ' ' << next++;
    hairsZ << '\n';
  }
  write("scalp_z.obj", scalpZ.str());
  write("hairs_z.obj", hairsZ.str());
  std::vector<Strand> yUp = hairs_;
  for (Strand& s : yUp) {
    // Turns Z up into Y up: (1, 2, 3) becomes (1, 3, -2). The right side is built whole before it
    // is assigned, so no coordinate is overwritten too early. Subtracting from 0 gives 0 for 0,
    // where a plain minus sign would give -0.
    for (auto& p : s) p = {p[0], p[2], 0.0f - p[1]};
  }
  std::ostringstream hairY;
  writeHairFile(hairY, {yUp, {}, {}, {}, ""});
  write("hairs_y.hair", hairY.str());

  ASSERT_EQ(run({"@/scalp_z.obj", "@/hairs_z.obj", "-o", "@/z.obj", "-q", "--up", "z"}).code, kExitDone);
  // The scalp here is the default Y-up OBJ, so --up y states for it what holds anyway and makes
  // its difference for the .hair file.
  ASSERT_EQ(run({"@/scalp.obj", "@/hairs_y.hair", "-o", "@/y.obj", "-q", "--up", "y"}).code, kExitDone);
  EXPECT_TRUE(body(read("z.obj")) == body(read("base.obj")));
  EXPECT_TRUE(body(read("y.obj")) == body(read("base.obj")));
  // Without --up, the Z-up OBJ is taken as Y up and gives other cards.
  ASSERT_EQ(run({"@/scalp_z.obj", "@/hairs_z.obj", "-o", "@/d.obj", "-q"}).code, kExitDone);
  EXPECT_FALSE(body(read("d.obj")) == body(read("base.obj")));
}

}  // namespace
}  // namespace sl::cli
