// The add-on's typical request, converting one hair system into strips,
// made through the library's exports in the add-on's order, with the time
// each stage takes. The exports come in a table, so that the same request
// runs against a loaded library file or against the linked-in library.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <cstdint>
#include <vector>

#include "exports/exports.h"
#include "tools/sample/hair_sample.h"

namespace sl::sample {

struct ExportTable {
  decltype(&Δinit状态发0) bindChangeFlags = nullptr;
  decltype(&Δ〇G) selectSystem = nullptr;
  decltype(&Δ凷V发) loadHair = nullptr;
  decltype(&fΔ创建粒子毛发1) buildStrandTable = nullptr;
  decltype(&iΔ毛点数Max) maxHairPoints = nullptr;
  decltype(&ΔΔ毛发权栋数) columnWeights = nullptr;
  decltype(&ΔΔ毛发权seg) rowWeights = nullptr;
  decltype(&Δ毛发点数面数2) pointAndFaceCounts = nullptr;
  decltype(&bΔV毛序V检测ξ面lastG是空0) candidateListsEmpty = nullptr;
  decltype(&Δ初始化V毛序V检测ξ面lastG3) sizeCandidateLists = nullptr;
  decltype(&Δ毛得最近头皮面ξlast3_0) nearestScalpFaces = nullptr;
  decltype(&ΔΔ毛发构建点面4) buildStrips = nullptr;
  decltype(&Δ应用点线面) applyMesh = nullptr;
  decltype(&SetUV) setUVs = nullptr;
  decltype(&Δ创建渐变材质) assignMaterials = nullptr;
  // Not part of the request: drops all hair state, for a run on fresh state.
  decltype(&Δ灬G) dropHairState = nullptr;
  // The thread count; null for a library of a build before it.
  decltype(&iΔ线程数) setThreads = nullptr;
  // The host build the library reads records by; null for a library of a
  // build before it, which reads only 2.80's.
  decltype(&iΔ宿主版本) selectHostVersion = nullptr;
};

// Calls fn(name, member) for every member of the table with its export name.
template <class Fn>
void forEachExport(ExportTable& t, Fn&& fn) {
  fn(u8"Δinit状态发0", t.bindChangeFlags);
  fn(u8"Δ〇G", t.selectSystem);
  fn(u8"Δ凷V发", t.loadHair);
  fn(u8"fΔ创建粒子毛发1", t.buildStrandTable);
  fn(u8"iΔ毛点数Max", t.maxHairPoints);
  fn(u8"ΔΔ毛发权栋数", t.columnWeights);
  fn(u8"ΔΔ毛发权seg", t.rowWeights);
  fn(u8"Δ毛发点数面数2", t.pointAndFaceCounts);
  fn(u8"bΔV毛序V检测ξ面lastG是空0", t.candidateListsEmpty);
  fn(u8"Δ初始化V毛序V检测ξ面lastG3", t.sizeCandidateLists);
  fn(u8"Δ毛得最近头皮面ξlast3_0", t.nearestScalpFaces);
  fn(u8"ΔΔ毛发构建点面4", t.buildStrips);
  fn(u8"Δ应用点线面", t.applyMesh);
  fn(u8"SetUV", t.setUVs);
  fn(u8"Δ创建渐变材质", t.assignMaterials);
  fn(u8"Δ灬G", t.dropHairState);
}

enum class Stage {
  bindFlags,
  loadHair,
  strandTable,
  maxPoints,
  columnWeights,
  pointCounts,
  candidateFaces,
  stripBuild,
  sizeMesh,
  applyMesh,
  uvs,
  materials,
  positionUpdate,
};
inline constexpr std::size_t kStageCount = static_cast<std::size_t>(Stage::positionUpdate) + 1;
const char* stageName(Stage stage);

struct StageTimes {
  std::array<double, kStageCount> seconds{};
  double& operator[](Stage s) { return seconds[static_cast<std::size_t>(s)]; }
  double operator[](Stage s) const { return seconds[static_cast<std::size_t>(s)]; }
  StageTimes& operator+=(const StageTimes& other);
};

// The vertex index lists of a build, as far as the build wrote them.
struct StripLists {
  friend bool operator==(const StripLists&, const StripLists&) = default;
  std::vector<std::int32_t> roots;
  std::vector<std::int32_t> tips;
  std::vector<std::int32_t> firstRow;
  std::vector<std::int32_t> secondRow;
};

// A strip mesh read back as plain arrays: per polygon its first loop and
// loop count, per loop its vertex and texture coordinate.
struct StripMeshData {
  std::vector<std::array<float, 3>> positions;
  std::vector<std::uint32_t> loopVertices;
  std::vector<std::array<float, 2>> loopUVs;
  std::vector<std::array<std::int32_t, 2>> polygons;
  friend bool operator==(const StripMeshData&, const StripMeshData&) = default;
};

struct RequestResult {
  MeshCounts built;
  // The counts of the second build, which only moved the vertices, and how
  // many vertices of the strip mesh it moved.
  MeshCounts updated;
  std::int32_t movedVertices = 0;
  StripLists lists;
  // The strip mesh: host records filled by the call order, or the arrays
  // the plain exports gave.
  Ref<host::Mesh> mesh;
  std::optional<StripMeshData> meshData;
  StageTimes times;
};

// The full request on one system: every change flag of a rebuild raised,
// the build, the strip mesh sized and filled; then the flags cleared, the
// strips made wider, and a second build that writes the new positions into
// that mesh in place.
RequestResult runTypicalRequest(const ExportTable& exports, HairScene& sample, HairSystemSample& strips);

// Told as each stage of a request starts and ends.
struct StageObserver {
  virtual ~StageObserver() = default;
  virtual void started(Stage) {}
  virtual void finished(Stage, double /*seconds*/) {}
};

// Times each stage into `times` and tells the observer.
struct StageClock {
  StageTimes& times;
  StageObserver& observer;

  template <class Fn>
  void operator()(Stage stage, Fn&& fn) const {
    observer.started(stage);
    const auto start = std::chrono::steady_clock::now();
    fn();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times[stage] += seconds;
    observer.finished(stage, seconds);
  }
};

// The add-on's request for a first build, as its operator makes it: the
// hair state dropped, the change flags of a rebuild raised, the column and
// row weights (rows weighted when `weightedRows`), the build, and the strip
// mesh sized and filled. No position update follows.
RequestResult runBuildRequest(const ExportTable& exports, HairScene& scene, HairSystemSample& strips,
                              bool weightedRows, StageObserver& observer);

}  // namespace sl::sample
