// Damaged host records against every export family. Each case runs in a
// child process of its own, so that a crash or a hang fails that case and
// not the whole run. A case checks the report (a box, or a console line that
// the same calls on sound records do not print), the neutral result, that the
// host's records the export may not write are unchanged, and that the strip
// mesh never receives a non-finite position.
#if !defined(_WIN32)

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "hair/state/setting_ranges.h"
#include "host/mesh_view.h"
#include "runtime/host_context.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl::test {
namespace {
using namespace hostbuild;
namespace F = host::fields;

constexpr unsigned kCaseSeconds = 10;
// A case may allocate this much beyond what the test program already maps;
// a count that asks for more fails its allocation instead of the machine.
constexpr rlim_t kChildHeadroom = rlim_t{2} << 30;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- One case in a child process

void limitChildMemory() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kChildHeadroom;
  const rlimit both{limit, limit};
  setrlimit(RLIMIT_AS, &both);
}

void writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Runs body with its expectations intercepted, sends their failures up the
// pipe and exits: 0 when every expectation held.
[[noreturn]] void runChild(const std::function<void()>& body, int out) {
  alarm(kCaseSeconds);
  limitChildMemory();
  testing::TestPartResultArray failures;
  std::string thrown;
  {
    testing::ScopedFakeTestPartResultReporter intercept(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    try {
      body();
    } catch (const std::exception& e) {
      thrown = std::string("the case threw: ") + e.what() + "\n";
    }
  }
  std::ostringstream report;
  for (int i = 0; i < failures.size(); ++i) {
    const testing::TestPartResult& r = failures.GetTestPartResult(i);
    report << (r.file_name() != nullptr ? r.file_name() : "?") << ':' << r.line_number() << ": " << r.message() << '\n';
  }
  writeAll(out, report.str() + thrown);
  _exit(failures.size() == 0 && thrown.empty() ? 0 : 1);
}

std::string howItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGALRM) return "hang: no answer within " + std::to_string(kCaseSeconds) + " s";
    return std::string("crash: signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1) return "wrong result";
  return "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

void runInChild(const std::function<void()>& body) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    runChild(body, fds[1]);
  }
  close(fds[1]);
  const std::string detail = readAll(fds[0]);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  ADD_FAILURE() << howItEnded(status) << "\n" << detail;
}

// ---- What a case observes

struct Counts {
  std::int32_t vertices = 0, edges = 0, loops = 0, polygons = 0;
  bool operator==(const Counts&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << c.vertices << " vertices, " << c.edges << " edges, " << c.loops << " loops, " << c.polygons
              << " polygons";
  }
};

std::vector<std::string> linesOf(const std::string& console) {
  std::vector<std::string> lines;
  std::istringstream in(console);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the calls printed and showed, to be told apart from what the same
// calls print on sound records.
struct Reports {
  std::string console;
  std::vector<MessageBoxSeen> boxes;

  static Reports take(Capture& cap) {
    Reports r{cap.takeConsole(), cap.boxes()};
    cap.clear();
    return r;
  }
  // Boxes and console lines that the sound run did not show or print.
  int newerThan(const Reports& sound) const {
    const std::vector<std::string> known = linesOf(sound.console);
    const std::set<std::string> seen(known.begin(), known.end());
    std::set<std::string> seenBoxes;
    for (const auto& b : sound.boxes) seenBoxes.insert(b.title + b.body);
    int n = 0;
    for (const auto& b : boxes) n += seenBoxes.count(b.title + b.body) == 0 ? 1 : 0;
    for (const std::string& line : linesOf(console)) n += seen.count(line) == 0 ? 1 : 0;
    return n;
  }
  // What either run printed or showed.
  Reports operator+(const Reports& other) const {
    Reports both{console + other.console, boxes};
    both.boxes.insert(both.boxes.end(), other.boxes.begin(), other.boxes.end());
    return both;
  }
  std::string shown() const {
    std::string text = "console:\n" + console;
    for (const auto& b : boxes) text += "box: " + b.title + " | " + b.body + "\n";
    return text;
  }
};

void expectReported(const Reports& damaged, const Reports& sound) {
  EXPECT_GE(damaged.newerThan(sound), 1) << "no report of the damage\n" << damaged.shown();
}

// A report per build, not one per hair or point: a box or a line, or both.
void expectReportedOnce(const Reports& damaged, const Reports& sound) {
  const int n = damaged.newerThan(sound);
  EXPECT_GE(n, 1) << "no report of the damage\n" << damaged.shown();
  EXPECT_LE(n, 2) << "the damage is reported again and again\n" << damaged.shown();
}

// Byte copies of host records that the exports under test may only read.
class Untouched {
 public:
  void add(addr_t at, std::size_t bytes) {
    if (at == 0 || bytes == 0) return;
    const auto* p = reinterpret_cast<const std::byte*>(at);
    blocks_.push_back({at, std::vector<std::byte>(p, p + bytes)});
  }
  template <class Rec>
  void addArray(addr_t at, std::int32_t count) {
    if (count > 0) add(at, static_cast<std::size_t>(count) * host::recordSize<Rec>());
  }
  template <class T>
  void addValues(const T* at, std::int64_t count) {
    if (count > 0) add(reinterpret_cast<addr_t>(at), static_cast<std::size_t>(count) * sizeof(T));
  }
  void addMesh(Ref<host::Mesh> mesh) {
    if (!mesh) return;
    add(mesh.addr(), blockSize<host::Mesh>);
    if (host::meshesAsAttributes()) {
      const host::MeshAttributes a = host::meshArrays(mesh).attributes;
      const std::int32_t faces = mesh.get(F::Mesh::totpoly);
      addValues(a.positions, 3 * std::int64_t{mesh.get(F::Mesh::totvert)});
      addValues(a.edgeVerts, 2 * std::int64_t{mesh.get(F::Mesh::totedge)});
      addValues(a.faceOffsets, faces > 0 ? std::int64_t{faces} + 1 : 0);
      addValues(a.cornerVerts, mesh.get(F::Mesh::totloop));
      addValues(a.cornerEdges, mesh.get(F::Mesh::totloop));
      return;
    }
    addArray<host::MVert>(meshArray(mesh, MeshArray::vertices), mesh.get(F::Mesh::totvert));
    addArray<host::MEdge>(meshArray(mesh, MeshArray::edges), mesh.get(F::Mesh::totedge));
    addArray<host::MPoly>(meshArray(mesh, MeshArray::polygons), mesh.get(F::Mesh::totpoly));
    addArray<host::MLoop>(meshArray(mesh, MeshArray::loops), mesh.get(F::Mesh::totloop));
  }
  void addObject(Ref<host::Object> object) {
    add(object.addr(), blockSize<host::Object>);
    if (object.get(F::Object::type) == kObjectMesh) addMesh(Ref<host::Mesh>(object.get(F::Object::data)));
  }
  void addSystem(Ref<host::ParticleSystem> system) {
    add(system.addr(), blockSize<host::ParticleSystem>);
    const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
    const std::int32_t count = particles ? system.get(F::ParticleSystem::totpart) : 0;
    addArray<host::ParticleData>(particles.addr(), count);
    for (std::int32_t i = 0; i < count; ++i) {
      addArray<host::HairKey>(particles.at(i).get(F::ParticleData::hair), particles.at(i).get(F::ParticleData::totkey));
    }
  }
  void expectUnchanged() const {
    for (const auto& [at, bytes] : blocks_) {
      EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(at), bytes.data(), bytes.size()), 0)
          << "host record of " << bytes.size() << " bytes at " << std::hex << at << " was written";
    }
  }

 private:
  std::vector<std::pair<addr_t, std::vector<std::byte>>> blocks_;
};

using Positions = std::vector<Vec3>;

Positions positionsOf(Ref<host::Mesh> mesh) {
  Positions out;
  const bool held = meshArray(mesh, MeshArray::vertices) != 0;
  for (std::int32_t v = 0; held && v < mesh.get(F::Mesh::totvert); ++v) out.push_back(vertexPosition(mesh, v));
  return out;
}

void expectFinite(const Positions& positions) {
  for (std::size_t v = 0; v < positions.size(); ++v) {
    const Vec3& p = positions[v];
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) << "strip vertex " << v;
  }
}

// ---- The host records of one hair system and its call order

// Hairs lying along +x on the flat grid scalp.
Strand lyingHair(float y, int points = 5) { return straightStrand({0.5f, y, 0.1f}, {2.5f, y, 0.1f}, points); }
std::vector<Strand> threeHairs() { return {lyingHair(1.5f), lyingHair(3.5f), lyingHair(5.0f)}; }

// The caller's index arrays: one row of the widest strip per hair, and a
// tail that no build may reach.
constexpr std::size_t kTail = 32;
constexpr std::int32_t kUnwritten = -7;
struct IndexArrays {
  explicit IndexArrays(std::size_t hairs)
      : size(5 * std::max<std::size_t>(hairs, 1)),
        roots(size + kTail, kUnwritten),
        tips(roots),
        first(roots),
        second(roots),
        rows{first.data(), second.data()} {}
  void expectTailsUnwritten() const {
    for (const auto* list : {&roots, &tips, &first, &second}) {
      EXPECT_TRUE(std::all_of(list->begin() + static_cast<std::ptrdiff_t>(size), list->end(),
                              [](std::int32_t i) { return i == kUnwritten; }))
          << "the build wrote past the caller's index array";
    }
  }
  std::size_t size;
  std::vector<std::int32_t> roots, tips, first, second;
  std::int32_t* rows[2];
};

class HairScene {
 public:
  explicit HairScene(const std::vector<Strand>& strands = threeHairs()) {
    Δ灬G();
    hair::hairStateG = {};
    props_ = addSettings(settings, stripBuildSettings({{u8"fp宽指数", 1}}));
    grow(strands);
  }

  void grow(const std::vector<Strand>& strands) {
    system = makeHairSystem(arena, strands);
    hairs = strands.size();
    setInt(u8"ip毛发数", static_cast<std::int32_t>(strands.size()));
  }
  void setInt(const char8_t* name, std::int32_t value) { props_.at(name).set(F::IDProperty::data_val, value); }
  void setFloat(const char8_t* name, float value) {
    props_.at(name).set(F::IDProperty::data_val, std::bit_cast<std::int32_t>(value));
  }
  std::int32_t intOf(const char8_t* name) { return props_.at(name).get(F::IDProperty::data_val); }
  // The next build only moves the vertices of the strip mesh.
  void positionsOnlyNext() {
    for (const char8_t* name : {u8"bp毛发数变了", u8"bp面点数变了", u8"bpUV变了", u8"bp换了头皮", u8"bp不同激活毛发"}) {
      setInt(name, 0);
    }
  }

  // Steps 1 to 7 of the add-on's request; the face exports get hairArgument,
  // which the add-on takes from "ip毛发数".
  void prepare(std::int32_t hairArgument) {
    const std::uint64_t h = holder.addr(), sys = system.addr(), sc = scalp.addr();
    Δinit状态发0(h, sys);
    Δ〇G(sys);
    Δ凷V发(sys);
    fΔ创建粒子毛发1(h, sys);
    iΔ毛点数Max(h, sys, 0);
    Δ毛发点数面数2(sc, h, sys, 0);
    if (bΔV毛序V检测ξ面lastG是空0(sys) != 0) Δ初始化V毛序V检测ξ面lastG3(hairArgument, 0, sys);
    Δ毛得最近头皮面ξlast3_0(sc, sys, 0, hairArgument, 0, 0.0f, 1);
  }
  void prepare() { prepare(intOf(u8"ip毛发数")); }

  Counts build() {
    IndexArrays arrays(hairs);
    Counts c{-1, -1, -1, -1};
    ΔΔ毛发构建点面4(scalp.addr(), holder.addr(), system.addr(), 0, 0, 0, arrays.roots.data(), arrays.tips.data(),
                  arrays.rows, &c.vertices, &c.edges, &c.loops, &c.polygons);
    arrays.expectTailsUnwritten();
    return c;
  }
  Counts run() {
    prepare();
    return build();
  }

  // Step 9: a strip mesh sized from the counts, filled from the build.
  Positions pour(const Counts& c) {
    constexpr std::int32_t kMost = 1 << 22;
    if (std::min({c.vertices, c.edges, c.loops, c.polygons}) < 0 ||
        std::max({c.vertices, c.edges, c.loops, c.polygons}) > kMost) {
      ADD_FAILURE() << "implausible counts " << c;
      return {};
    }
    const auto mesh = makeSizedMesh(arena, c.vertices, c.edges, c.loops, c.polygons, true);
    Δ应用点线面(0, mesh.addr());
    SetUV(mesh.addr(), 0);
    Δ创建渐变材质(0, strip.addr(), static_cast<std::int32_t>(hairs), 0);
    const Positions positions = positionsOf(mesh);
    expectFinite(positions);
    return positions;
  }

  // The scalp and the hair, which no hair export writes.
  Untouched readOnlyRecords() const {
    Untouched u;
    u.addObject(scalp);
    u.addSystem(system);
    return u;
  }

  Capture cap;
  HostArena arena;
  Ref<host::Object> scalp = makeMeshObject(arena, u8"Scalp", gridShape(6, 6));
  Ref<host::Object> strip = makeMeshObject(arena, u8"Strips", {});
  Ref<host::Object> holder = strip;
  IdProps settings = IdProps(arena, strip).addGroup(u8"pp毛发o");
  Ref<host::ParticleSystem> system;
  std::size_t hairs = 0;

 private:
  SettingProps props_;
};

// A full request on sound or damaged records: what it built, printed and
// poured into the strip mesh.
struct Request {
  Counts counts;
  Reports reports;
  Positions positions;
};

// Runs the request after damage(scene); checks that the scalp and the hair
// records stay as they were.
Request request(const std::function<void(HairScene&)>& damage = {}, const std::vector<Strand>& strands = threeHairs()) {
  HairScene s(strands);
  if (damage) damage(s);
  const Untouched kept = s.readOnlyRecords();
  Request r;
  r.counts = s.run();
  r.positions = s.pour(r.counts);
  r.reports = Reports::take(s.cap);
  kept.expectUnchanged();
  return r;
}

// ---- Damage

Ref<host::Mesh> meshOf(Ref<host::Object> object) { return Ref<host::Mesh>(object.get(F::Object::data)); }

void makeEmpty(Ref<host::Object> object) {
  object.set(F::Object::type, std::int16_t{0});
  object.set(F::Object::data, addr_t{0});
}

// The scalp's vertices without its faces.
Ref<host::Object> scalpWithoutFaces(HostArena& arena) {
  return makeMeshObject(arena, u8"Scalp", MeshShape{gridShape(6, 6).positions, {}});
}

// Makes the list at head run from its last element back to its first.
void closeIntoLoop(const host::ListBase& head) {
  std::memcpy(reinterpret_cast<void*>(head.last), &head.first, sizeof head.first);
}

void setKey(Ref<host::ParticleSystem> system, int hair, int key, float value) {
  const Ref<host::ParticleData> particle = Ref<host::ParticleData>(system.get(F::ParticleSystem::particles)).at(hair);
  const Ref<host::HairKey> k = Ref<host::HairKey>(particle.get(F::ParticleData::hair)).at(key);
  k.ptr(F::HairKey::world_co)[1] = value;
  k.ptr(F::HairKey::co)[1] = value;
}

// ---- Cases

struct HostileCase {
  std::string name;
  std::function<void()> body;
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

// A damaged scalp mesh is reported and read as a scalp without faces. A
// report is what neither the sound scalp nor one without faces prints.
HostileCase damagedScalp(std::string name, std::function<void(HairScene&)> damage) {
  return {std::move(name), [damage] {
            const Request faceless = request([](HairScene& s) { s.scalp = scalpWithoutFaces(s.arena); });
            const Request damaged = request(damage);
            EXPECT_EQ(damaged.counts, faceless.counts);
            expectReported(damaged.reports, faceless.reports + request().reports);
          }};
}

// A degenerate but sound scalp still gets every strip.
HostileCase degenerateScalp(std::string name, std::function<void(HairScene&)> damage) {
  return {std::move(name), [damage] {
            const Request sound = request();
            EXPECT_EQ(request(damage).counts, sound.counts);
          }};
}

// A non-finite setting reads as its neutral value, with one report.
HostileCase nonFiniteSetting(std::string name, const char8_t* setting, float value, float neutral) {
  return {std::move(name), [=] {
            const Request sound = request([&](HairScene& s) { s.setFloat(setting, neutral); });
            const Request damaged = request([&](HairScene& s) { s.setFloat(setting, value); });
            EXPECT_EQ(damaged.counts, sound.counts);
            EXPECT_EQ(damaged.positions, sound.positions);
            expectReportedOnce(damaged.reports, sound.reports);
          }};
}

// A count setting beyond any use builds as a large sound one does.
HostileCase saturatedCount(std::string name, const char8_t* setting, std::int32_t absurd, std::int32_t large,
                           std::function<void(HairScene&)> setup = {}) {
  return {std::move(name), [=] {
            const auto with = [&](std::int32_t value) {
              return [&, value](HairScene& s) {
                if (setup) setup(s);
                s.setInt(setting, value);
              };
            };
            EXPECT_EQ(request(with(absurd)).counts, request(with(large)).counts);
          }};
}

// Absurd counts that leave nothing to build: zero counts, no crash.
HostileCase nothingToBuild(std::string name, std::function<void(HairScene&)> damage) {
  return {std::move(name), [damage] { EXPECT_EQ(request(damage).counts, Counts{}); }};
}

// The strip object has no mesh on the position-only path: reported, no
// position written, and the counts of the build still given.
void stripWithoutMesh(const std::function<void(HairScene&, const Counts&)>& damage) {
  HairScene s;
  const Counts built = s.run();
  s.positionsOnlyNext();
  s.build();  // the sound position update: the strip mesh has no vertices
  const Reports sound = Reports::take(s.cap);
  damage(s, built);
  Untouched kept = s.readOnlyRecords();
  if (s.strip.get(F::Object::data) != 0) kept.addMesh(meshOf(s.strip));
  EXPECT_EQ(s.build(), built);
  expectReported(Reports::take(s.cap), sound);
  kept.expectUnchanged();
}

// A host list walked by a lookup closes into a loop: the walk ends, reports
// the list and answers from what it read.
template <class Call>
void loopingList(const std::function<host::ListBase(HostArena&)>& make, Call call) {
  HostArena arena;
  Capture cap;
  make(arena);
  const auto soundAnswer = call();
  const Reports sound = Reports::take(cap);
  HostArena damagedArena;
  closeIntoLoop(make(damagedArena));
  EXPECT_EQ(call(), soundAnswer);
  expectReported(Reports::take(cap), sound);
}

std::vector<HostileCase> allCases() {
  std::vector<HostileCase> cases;
  const auto add = [&](std::string name, std::function<void()> body) { cases.push_back({std::move(name), std::move(body)}); };

  // The strip object without a mesh on the position-only path.
  add("StripObjectIsAnEmpty", [] { stripWithoutMesh([](HairScene& s, const Counts&) { makeEmpty(s.strip); }); });
  add("StripObjectIsACurveWithAMeshSizedRecord", [] {
    stripWithoutMesh([](HairScene& s, const Counts& built) {
      // Data that would take the positions if it were read as a mesh.
      s.strip.set(F::Object::data, makeSizedMesh(s.arena, built.vertices, 0, 0, 0, false).addr());
      s.strip.set(F::Object::type, kObjectCurve);
    });
  });
  add("EmptyHolderWithoutSettings", [] {
    // Every setting is missing: every flag reads as set, no hair is counted.
    const auto run = [](bool withMesh) {
      HairScene s;
      s.holder = withMesh ? makeMeshObject(s.arena, u8"Holder", {}) : makeDataBlock<host::Object>(s.arena, u8"Holder");
      const Counts c = s.run();
      return std::pair{c, Reports::take(s.cap)};
    };
    const auto [soundCounts, sound] = run(true);
    const auto [counts, damaged] = run(false);
    EXPECT_EQ(counts, soundCounts);
    expectReported(damaged, sound);
  });

  // A scalp whose mesh cannot be walked: one report, no faces.
  cases.push_back(damagedScalp("ScalpIsAnEmpty", [](HairScene& s) { makeEmpty(s.scalp); }));
  cases.push_back(damagedScalp("ScalpIsACurve", [](HairScene& s) { s.scalp.set(F::Object::type, kObjectCurve); }));
  cases.push_back(damagedScalp("ScalpPolygonArrayNull", [](HairScene& s) { setMeshArray(s.arena, meshOf(s.scalp), MeshArray::polygons, 0); }));
  cases.push_back(damagedScalp("ScalpLoopArrayNull", [](HairScene& s) { setMeshArray(s.arena, meshOf(s.scalp), MeshArray::loops, 0); }));
  cases.push_back(damagedScalp("ScalpCornersPastTheLoopArray", [](HairScene& s) {
    setFace(meshOf(s.scalp), 20, meshOf(s.scalp).get(F::Mesh::totloop) - 2, 4);
  }));
  cases.push_back(damagedScalp("ScalpCornersFarPastTheLoopArray", [](HairScene& s) { setFace(meshOf(s.scalp), 3, 1 << 29, 4); }));
  cases.push_back(damagedScalp("ScalpCornerCountNegative", [](HairScene& s) { setFace(meshOf(s.scalp), 3, 0, -4); }));
  cases.push_back(damagedScalp("ScalpLoopVertexOutsideTheVertices", [](HairScene& s) {
    setCornerVertex(meshOf(s.scalp), 5, std::uint32_t{1} << 30);
  }));
  cases.push_back(damagedScalp("ScalpVertexArrayNull", [](HairScene& s) {
    setMeshArray(s.arena, meshOf(s.scalp), MeshArray::vertices, 0);
  }));

  // Candidate faces from a search made before the scalp lost its faces.
  add("CandidateFaceNoLongerOnTheScalp", [] {
    // Hairs rising along the scalp normal take their side from a face edge.
    HairScene s({straightStrand({0.5f, 2.5f, 0}, {0.5f, 2.5f, 1}, 5), straightStrand({4.5f, 4.5f, 0}, {4.5f, 4.5f, 1}, 5)});
    s.prepare();
    const Counts built = s.build();
    // One face left; the records after it hold corners no loop array has.
    const Ref<host::Mesh> mesh = meshOf(s.scalp);
    const addr_t faces = host::meshesAsAttributes() ? reinterpret_cast<addr_t>(s.arena.makeValues<std::int32_t>(37))
                                                    : s.arena.makeArray<host::MPoly>(36).addr();
    setMeshArray(s.arena, mesh, MeshArray::polygons, faces);
    // Last to first, so that the first face keeps its end where faces are
    // offsets.
    for (int f = 35; f >= 0; --f) setFace(mesh, f, f == 0 ? 0 : 1 << 29, 4);
    mesh.set(F::Mesh::totpoly, std::int32_t{1});
    s.setInt(u8"bp毛发数变了", 0);
    s.setInt(u8"bp换了头皮", 0);
    const Untouched kept = s.readOnlyRecords();
    EXPECT_EQ(s.build(), built);
    s.pour(built);
    kept.expectUnchanged();
  });

  // Host lists that loop.
  add("SettingsGroupLoops", [] {
    const Request sound = request();
    const Request damaged = request([](HairScene& s) { closeIntoLoop(s.settings.ref().get(F::IDProperty::data_group)); });
    EXPECT_EQ(damaged.counts, sound.counts);
    EXPECT_EQ(damaged.positions, sound.positions);
    expectReported(damaged.reports, sound.reports);
  });
  add("TopLevelPropertiesLoop", [] {
    Ref<host::Object> object;
    loopingList(
        [&](HostArena& arena) {
          object = makeMeshObject(arena, u8"Holder", {});
          const IdProps top(arena, object);
          top.addInt(u8"a", 1);
          top.addInt(u8"b", 2);
          return top.ref().get(F::IDProperty::data_group);
        },
        [&] { return oΔ另1物体指针(object.addr()); });
  });
  add("VertexGroupsLoop", [] {
    Ref<host::Object> scalp;
    loopingList(
        [&](HostArena& arena) {
          scalp = makeMeshObject(arena, u8"Scalp", gridShape(2, 2));
          addVertexGroup(arena, scalp, u8"A", {{0, 1.0f}});
          addVertexGroup(arena, scalp, u8"B", {{1, 1.0f}});
          return F::Object::defbase.present() ? scalp.get(F::Object::defbase)
                                              : meshOf(scalp).get(F::Mesh::vertex_group_names);
        },
        [&] { return iΔΔ权重面ξ忽略(scalp.addr(), "Missing"); });
  });
  add("ScreenAreasLoop", [] {
    Ref<host::bContext> context;
    loopingList(
        [&](HostArena& arena) {
          const auto main = makeMain(arena);
          const auto scene = addScene(arena, main, u8"Scene");
          addViewLayer(arena, scene, u8"View Layer");
          const auto screen = makeDataBlock<host::bScreen>(arena, u8"Screen");
          addArea(arena, screen, kSpaceNode);
          addArea(arena, screen, kSpaceNode);
          context = makeContext(arena, {main, scene, makeWindow(arena, u8"View Layer"), screen});
          return screen.get(F::bScreen::areabase);
        },
        [&] {
          currentContextG = {};
          SetMain(context.addr());
          return 0;
        });
  });
  add("ViewLayersLoop", [] {
    Ref<host::bContext> context;
    loopingList(
        [&](HostArena& arena) {
          const auto main = makeMain(arena);
          const auto scene = addScene(arena, main, u8"Scene");
          addViewLayer(arena, scene, u8"A");
          addViewLayer(arena, scene, u8"B");
          context = makeContext(arena, {main, scene, makeWindow(arena, u8"Other"), {}});
          return scene.get(F::Scene::view_layers);
        },
        [&] {
          currentContextG = {};
          return iDiffMain(context.addr());
        });
  });

  // Counts from settings beyond what the system holds or an int holds.
  add("HairCountSettingAboveTheSystem", [] {
    const Request sound = request();
    HairScene s;
    s.setInt(u8"ip毛发数", INT_MAX);
    s.prepare(3);
    const Counts counts = s.build();
    EXPECT_EQ(counts, sound.counts);
    s.pour(counts);
    expectReported(Reports::take(s.cap), sound.reports);
  });
  add("HairCountArgumentAboveTheSystem", [] {
    const Request sound = request();
    const Request damaged = request([](HairScene& s) { s.setInt(u8"ip毛发数", INT_MAX); });
    EXPECT_EQ(damaged.counts, sound.counts);
    expectReported(damaged.reports, sound.reports);
  });
  add("SubdivisionsOverflowThePointBudget", [] {
    // Two keys a hair: the budget is 2 x subdivisions, which wraps to -2.
    const auto pointsNow = [](std::int32_t subdivisions) {
      HairScene s({lyingHair(1.5f, 2), lyingHair(3.5f, 2), lyingHair(5.0f, 2)});
      s.setInt(u8"iip毛点数Now", 2);
      s.setInt(u8"bp毛seg数变了", 1);
      s.setInt(u8"iip曲点分段数", subdivisions);
      s.prepare();
      return std::pair{s.intOf(u8"iip毛点数Now"), s.build()};
    };
    EXPECT_EQ(pointsNow(INT_MAX), pointsNow(1000));
  });
  cases.push_back(saturatedCount("ExtraRowsOverflow", u8"iip分段数增加", INT_MAX, 1000000));
  cases.push_back(saturatedCount("ColumnOffsetOverflow", u8"ip减栋数", INT_MAX, 1000, [](HairScene& s) {
    std::vector<VertexWeight> all;
    for (std::uint32_t v = 0; v < 49; ++v) all.push_back({v, 1.0f});
    addVertexGroup(s.arena, s.scalp, u8"Columns", all);
    s.settings.addString(u8"sp权栋", u8"Columns");
  }));
  add("PointMaximumHuge", [] {
    EXPECT_EQ(request([](HairScene& s) { s.setInt(u8"iip毛点数Max", INT_MAX); }).counts, request().counts);
  });
  cases.push_back(nothingToBuild("HairCountNegative", [](HairScene& s) { s.setInt(u8"ip毛发数", -5); }));
  cases.push_back(nothingToBuild("HairCountMostNegative", [](HairScene& s) { s.setInt(u8"ip毛发数", INT_MIN); }));
  // Column counts beyond 1 to 4 build as the nearest bound.
  cases.push_back(saturatedCount("ColumnCountNegative", u8"iip栋数", -3, 1));
  cases.push_back(saturatedCount("ColumnCountHuge", u8"iip栋数", INT_MAX, 4));
  cases.push_back(nothingToBuild("ParticleCountNegative", [](HairScene& s) {
    s.system.set(F::ParticleSystem::totpart, std::int32_t{-1});
    s.setInt(u8"ip毛发数", 0);
  }));

  // Non-finite settings and keys.
  const std::tuple<const char*, const char8_t*, float, float> settings[] = {
      {"WidthFactorNaN", u8"fp宽因子", kNaN, 1.0f},      {"WidthFactorInfinite", u8"fp宽因子", kInf, 1.0f},
      {"RootWidthInfinite", u8"fp根宽", kInf, 0.0f},     {"MiddleWidthNaN", u8"fp中宽", kNaN, 0.0f},
      {"TipWidthMinusInfinite", u8"fp尾宽", -kInf, 0.0f}, {"WidthExponentNaN", u8"fp宽指数", kNaN, 1.0f},
      {"BowNaN", u8"fp弓因子", kNaN, 0.0f},              {"RootExtensionInfinite", u8"fp根延长", kInf, 0.0f}};
  for (const auto& [name, setting, value, neutral] : settings) cases.push_back(nonFiniteSetting(name, setting, value, neutral));
  for (const auto& [name, value] : {std::pair{"HairKeyNaN", kNaN}, std::pair{"HairKeyInfinite", kInf}}) {
    add(name, [value] {
      // The damaged middle hair leaves no vertices: the strips of the other two.
      const Request sound = request({}, {lyingHair(1.5f), lyingHair(5.0f)});
      const Request damaged = request([value](HairScene& s) { setKey(s.system, 1, 2, value); });
      EXPECT_EQ(damaged.counts, sound.counts);
      expectReported(damaged.reports, sound.reports);
    });
  }

  // Close hairs are compared in world space as the keys stand, whatever
  // the scalp object's matrix.
  add("ScaledScalpRemovesTheSameHairs", [] {
    const auto removal = [](HairScene& s) {
      s.grow({lyingHair(1.5f), lyingHair(1.55f), lyingHair(3.5f), lyingHair(5.0f)});
      s.setInt(u8"bp删除相近毛", 1);
      s.setFloat(u8"fp删除距离fac", 0.1f);
    };
    const Request sound = request(removal);
    const Request scaled = request([&](HairScene& s) {
      removal(s);
      Mat4 scale = kIdentity;
      scale[0] = scale[5] = scale[10] = 100.0f;
      setWorldMatrix(s.scalp, scale);
    });
    EXPECT_EQ(sound.counts.vertices, 3 * 5 * 2);
    EXPECT_EQ(scaled.counts, sound.counts);
  });

  // Long report texts.
  for (const auto& [name, unit] : {std::pair{"LongAsciiReport", std::string("a")}, std::pair{"LongCjkReport", std::string("\xe6\xaf\x9b")}}) {
    add(name, [unit] {
      std::string text;
      while (text.size() < 600) text += unit;
      Capture cap;
      REPORT(text.c_str(), 1);
      EXPECT_TRUE(cap.boxes().empty()) << cap.boxes().size() << " boxes, the first: " << cap.boxes()[0].body;
      EXPECT_NE(cap.console().find("★★★511"), std::string::npos) << cap.console();
    });
  }

  // Output exports on objects that are no mesh objects.
  for (const auto& [name, type] : {std::pair{"OutputExportsOnACurve", kObjectCurve}, std::pair{"OutputExportsOnAnEmpty", std::int16_t{0}}}) {
    add(name, [type] {
      HairScene s;  // leaves material indices for the material export
      s.pour(s.run());
      s.cap.clear();
      const auto object = makeMeshObject(s.arena, u8"Object", gridShape(1, 1));
      object.set(F::Object::type, type);
      if (type == 0) object.set(F::Object::data, addr_t{0});
      Untouched kept;
      kept.addObject(object);
      if (type != 0) kept.addMesh(meshOf(object));
      std::vector<float> values(3 * 4, 9.0f);
      const std::vector<float> before = values;
      EXPECT_EQ(iVertNum凸(object.addr()), 0);
      EXPECT_EQ(iPolyNum凸(object.addr()), 0);
      Lf3_co(values.data(), object.addr());
      EXPECT_EQ(Lf3_oCoSafe(values.data(), 4, object.addr()), 0);
      mp_Lf3(object.addr(), values.data(), 1, 1);
      Δ创建渐变材质(0, object.addr(), 3, 0);
      EXPECT_EQ(values, before);
      kept.expectUnchanged();
      EXPECT_GE(static_cast<int>(s.cap.boxes().size()), 1) << s.cap.console();
    });
  }
  add("StripMeshSmallerThanTheBuild", [] {
    HairScene s;
    const Counts c = s.run();
    const auto mesh = makeSizedMesh(s.arena, c.vertices - 1, c.edges, c.loops, c.polygons, true);
    Untouched kept;
    kept.addMesh(mesh);
    s.cap.clear();
    Δ应用点线面(0, mesh.addr());
    kept.expectUnchanged();
    EXPECT_GE(static_cast<int>(s.cap.boxes().size()), 1) << s.cap.console();
  });

  // Null and short arrays.
  add("BuildWithoutOutputArrays", [] {
    HairScene s;
    s.prepare();
    ΔΔ毛发构建点面4(s.scalp.addr(), s.strip.addr(), s.system.addr(), 0, 0, 0, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr);
    std::int32_t* noRows[2] = {nullptr, nullptr};
    Counts c;
    ΔΔ毛发构建点面4(s.scalp.addr(), s.strip.addr(), s.system.addr(), 0, 0, 0, nullptr, nullptr, noRows, &c.vertices,
                  &c.edges, &c.loops, &c.polygons);
    EXPECT_EQ(c, request().counts);
  });
  add("ParticleArrayNull", [] {
    const Request damaged = request([](HairScene& s) { s.system.set(F::ParticleSystem::particles, addr_t{0}); });
    EXPECT_EQ(damaged.counts, Counts{});
    expectReported(damaged.reports, request([](HairScene& s) { s.grow({}); }).reports);
  });
  add("HairKeysNullWithKeysCounted", [] {
    const Request sound = request({}, {lyingHair(1.5f), lyingHair(5.0f)});
    const Request damaged = request([](HairScene& s) {
      Ref<host::ParticleData>(s.system.get(F::ParticleSystem::particles)).at(1).set(F::ParticleData::hair, addr_t{0});
    });
    EXPECT_EQ(damaged.counts, sound.counts);
    expectReported(damaged.reports, sound.reports);
  });
  add("ChildCacheNull", [] {
    const Request damaged = request([](HairScene& s) {
      addChildPaths(s.arena, s.system, threeHairs());
      s.system.set(F::ParticleSystem::childcache, addr_t{0});
      s.setInt(u8"bp要子级", 1);
    });
    EXPECT_GE(static_cast<int>(damaged.reports.boxes.size()), 1) << damaged.reports.shown();
  });
  add("HairLengthOfShortHairs", [] {
    HostArena arena;
    Capture cap;
    const auto system = makeHairSystem(arena, {{}, Strand{{1, 2, 3}}, lyingHair(1.0f)});
    const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
    particles.at(2).set(F::ParticleData::hair, addr_t{0});
    std::vector<float> out(12, 9.0f);
    EXPECT_EQ(fΔ1毛累长LIB(particles.at(0).addr(), out.data()), 0.0f);
    EXPECT_EQ(out, std::vector<float>(12, 9.0f));
    EXPECT_EQ(fΔ1毛累长LIB(particles.at(1).addr(), out.data()), 0.0f);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[3], 9.0f);
    EXPECT_EQ(fΔ1毛累长LIB(particles.at(2).addr(), out.data()), 0.0f);
    particles.at(0).set(F::ParticleData::totkey, std::int32_t{-5});
    EXPECT_EQ(fΔ1毛累长LIB(particles.at(0).addr(), out.data()), 0.0f);
    EXPECT_EQ(out[3], 9.0f);
  });

  // Hairs with no segment.
  add("ZeroAndOneKeyHairs", [] {
    const Request sound = request({}, {lyingHair(1.5f), lyingHair(5.0f)});
    const Request damaged = request({}, {lyingHair(1.5f), {}, Strand{{3, 3.5f, 0.1f}}, lyingHair(5.0f)});
    // The keyless hair adds nothing; the one-key hair at most a strip of no length.
    EXPECT_GE(damaged.counts.polygons, sound.counts.polygons);
    EXPECT_LE(damaged.counts.polygons, sound.counts.polygons + 1);
  });
  cases.push_back(nothingToBuild("NoHairHasKeys", [](HairScene& s) { s.grow({{}, {}, {}}); }));

  // Degenerate scalps.
  cases.push_back(degenerateScalp("ScalpWithoutFaces", [](HairScene& s) { s.scalp = scalpWithoutFaces(s.arena); }));
  cases.push_back(degenerateScalp("ScalpWithoutVertices", [](HairScene& s) { s.scalp = makeMeshObject(s.arena, u8"Scalp", {}); }));
  cases.push_back(degenerateScalp("ScalpOfZeroAreaFaces", [](HairScene& s) {
    MeshShape flat = gridShape(6, 6);
    for (Vec3& p : flat.positions) p[1] = 0.0f;
    s.scalp = makeMeshObject(s.arena, u8"Scalp", flat);
  }));
  cases.push_back(degenerateScalp("ScalpAtOnePoint", [](HairScene& s) {
    MeshShape point = gridShape(6, 6);
    for (Vec3& p : point.positions) p = {1, 1, 0};
    s.scalp = makeMeshObject(s.arena, u8"Scalp", point);
  }));
  return cases;
}

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, ReportsAndAnswersNeutrally) { runInChild(GetParam().body); }

INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<HostileCase>& c) { return c.param.name; });

// Every ranged setting at its bounds and far beyond them, each in a child
// process under the memory limit: a value beyond a bound builds what the
// bound builds, after a console line that names the setting; a bound itself
// is read silently.
TEST(SettingRanges, BoundsAndFarBeyond) {
  for (const hair::SettingRange& range : hair::settingRanges()) {
    // The strand table writes the measured longest length over any value
    // above the missing mark before a stage reads it.
    if (std::u16string_view(range.name) == u"fp最长毛") continue;
    const std::u16string wide(range.name);
    std::u8string name;
    for (const char16_t c : wide) {
      char out[4];
      int n = 0;
      if (c < 0x80) {
        out[n++] = static_cast<char>(c);
      } else if (c < 0x800) {
        out[n++] = static_cast<char>(0xC0 | (c >> 6));
        out[n++] = static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out[n++] = static_cast<char>(0xE0 | (c >> 12));
        out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (c & 0x3F));
      }
      name.append(reinterpret_cast<const char8_t*>(out), static_cast<std::size_t>(n));
    }
    const std::string shown(name.begin(), name.end());
    runInChild([&] {
      const auto with = [&](double value) {
        return request([&](HairScene& s) {
          if (range.whole) {
            s.setInt(name.c_str(), static_cast<std::int32_t>(value));
          } else {
            s.setFloat(name.c_str(), static_cast<float>(value));
          }
        });
      };
      const auto rangeLines = [&](const Request& r) {
        std::size_t n = 0;
        for (const std::string& line : linesOf(r.reports.console)) {
          if (line.find("越界") == std::string::npos) continue;
          EXPECT_NE(line.find(shown), std::string::npos) << line;
          ++n;
        }
        return n;
      };
      const double farBelow = range.whole ? double{INT32_MIN} : -3e38;
      const double farAbove = range.whole ? double{INT32_MAX} : 3e38;
      for (const auto& [bound, far] : {std::pair{range.least, farBelow}, std::pair{range.most, farAbove}}) {
        const Request at = with(bound);
        EXPECT_EQ(rangeLines(at), 0u) << shown << " at " << bound;
        if (far == bound) continue;
        for (const double beyond : {far, bound + (far - bound) / 1e6}) {
          const Request r = with(beyond);
          EXPECT_EQ(r.counts, at.counts) << shown << " at " << beyond;
          EXPECT_GE(rangeLines(r), 1u) << shown << " at " << beyond;
        }
      }
    });
  }
}

}  // namespace
}  // namespace sl::test

#endif  // !defined(_WIN32)
