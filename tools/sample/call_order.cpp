#include "tools/sample/call_order.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "host/mesh_view.h"

namespace sl::sample {
namespace {

// The caller's index arrays hold one row of the widest strip per hair.
constexpr std::size_t kIndicesPerHair = 5;
constexpr std::int32_t kColumnWeightPower = 2;
constexpr float kFaceBoxLimit = 1.0f;
constexpr float kWidening = 1.25f;

StageObserver gUnobserved;

// The arrays the add-on hands to the build. Entries the build does not
// write keep -1, which no vertex index is.
struct IndexArrays {
  IndexArrays(const IndexArrays&) = delete;
  IndexArrays& operator=(const IndexArrays&) = delete;
  explicit IndexArrays(std::int32_t hairs)
      : roots(kIndicesPerHair * static_cast<std::size_t>(hairs), -1),
        tips(roots),
        firstRow(roots),
        secondRow(roots),
        rowPair{firstRow.data(), secondRow.data()} {}

  std::vector<std::int32_t> roots, tips, firstRow, secondRow;
  std::int32_t* rowPair[2];
};

std::vector<std::int32_t> writtenPrefix(const std::vector<std::int32_t>& indices) {
  return {indices.begin(), std::find(indices.begin(), indices.end(), -1)};
}

struct Handles {
  std::uint64_t scalp, strips, system;
};

MeshCounts buildStrips(const ExportTable& lib, const Handles& h, IndexArrays& arrays) {
  MeshCounts c;
  lib.buildStrips(h.scalp, h.strips, h.system, 0, 0, 0, arrays.roots.data(), arrays.tips.data(), arrays.rowPair,
                  &c.vertices, &c.edges, &c.loops, &c.polygons);
  return c;
}

// How the add-on's operator differs from the request the benchmarks repeat:
// it starts from dropped hair state and weighs the rows too.
struct OperatorSteps {
  bool dropState = false;
  bool rowWeights = false;
  bool weightedRows = false;
};

// Steps 1 to 7 of the request: the hair state, counts, weights and the
// candidate scalp faces that the strip build reads.
void prepareHair(const ExportTable& lib, const Handles& h, HairSystemSample& strips, const StageClock& timed,
                 const OperatorSteps& steps = {}) {
  timed(Stage::bindFlags, [&] {
    if (steps.dropState) lib.dropHairState();
    lib.bindChangeFlags(h.strips, h.system);
  });
  timed(Stage::loadHair, [&] {
    lib.selectSystem(h.system);
    lib.loadHair(h.system);
  });
  timed(Stage::strandTable, [&] { lib.buildStrandTable(h.strips, h.system); });
  timed(Stage::maxPoints, [&] {
    const std::int32_t most = lib.maxHairPoints(h.strips, h.system, 0);
    if (most > 0) setInt(strips.maxPoints, most);
  });
  timed(Stage::columnWeights, [&] {
    lib.columnWeights(h.scalp, h.strips, h.system, kColumnWeightPower);
    if (steps.rowWeights) lib.rowWeights(h.scalp, h.strips, h.system, kColumnWeightPower);
  });
  timed(Stage::pointCounts,
        [&] { lib.pointAndFaceCounts(h.scalp, h.strips, h.system, steps.weightedRows ? 1 : 0); });
  timed(Stage::candidateFaces, [&] {
    if (lib.candidateListsEmpty(h.system) != 0) lib.sizeCandidateLists(strips.hairs, 0, h.system);
    lib.nearestScalpFaces(h.scalp, h.system, 0, strips.hairs, 0, kFaceBoxLimit, 1);
  });
}

// Step 9: the add-on sizes the strip mesh and has the library fill it.
Ref<host::Mesh> fillStripMesh(const ExportTable& lib, HairScene& sample, HairSystemSample& strips,
                              const MeshCounts& counts, const StageClock& timed) {
  Ref<host::Mesh> mesh;
  timed(Stage::sizeMesh, [&] { mesh = sample.sizeStripMesh(strips, counts); });
  timed(Stage::applyMesh, [&] { lib.applyMesh(0, mesh.addr()); });
  timed(Stage::uvs, [&] { lib.setUVs(mesh.addr(), 0); });
  timed(Stage::materials, [&] { lib.assignMaterials(0, strips.strips.addr(), strips.hairs, 0); });
  return mesh;
}

using Position = std::array<float, 3>;

std::vector<Position> positionsOf(Ref<host::Mesh> mesh) {
  const host::MeshView view = host::walkableMesh(mesh);
  std::vector<Position> positions;
  for (std::int32_t v = 0; v < view.totvert; ++v) {
    const float* co = host::vertexCo(view, v);
    positions.push_back({co[0], co[1], co[2]});
  }
  return positions;
}

std::int32_t movedVertices(const std::vector<Position>& before, const std::vector<Position>& after) {
  std::int32_t moved = 0;
  for (std::size_t v = 0; v < before.size() && v < after.size(); ++v) moved += before[v] != after[v] ? 1 : 0;
  return moved;
}

// Step 8 and 9: the build, its index lists, and the strip mesh filled.
void buildAndFill(const ExportTable& lib, const Handles& h, HairScene& scene, HairSystemSample& strips,
                  const StageClock& timed, RequestResult& result) {
  IndexArrays arrays(strips.hairs);
  timed(Stage::stripBuild, [&] { result.built = buildStrips(lib, h, arrays); });
  result.lists = {writtenPrefix(arrays.roots), writtenPrefix(arrays.tips), writtenPrefix(arrays.firstRow),
                  writtenPrefix(arrays.secondRow)};
  // Nothing built leaves the mesh unsized, as the add-on stops there.
  if (result.built.vertices > 0) result.mesh = fillStripMesh(lib, scene, strips, result.built, timed);
}

}  // namespace

const char* stageName(Stage stage) {
  static constexpr const char* kNames[kStageCount] = {"bind change flags",
                                                      "select and load hair",
                                                      "strand table",
                                                      "largest point count",
                                                      "column weights",
                                                      "point and face counts",
                                                      "candidate scalp faces",
                                                      "strip build",
                                                      "size strip mesh (host)",
                                                      "apply vertices, edges, faces",
                                                      "UVs",
                                                      "materials",
                                                      "position update"};
  return kNames[static_cast<std::size_t>(stage)];
}

StageTimes& StageTimes::operator+=(const StageTimes& other) {
  for (std::size_t i = 0; i < kStageCount; ++i) seconds[i] += other.seconds[i];
  return *this;
}

RequestResult runTypicalRequest(const ExportTable& exports, HairScene& sample, HairSystemSample& strips) {
  const Handles handles{sample.scalp().addr(), strips.strips.addr(), strips.system.addr()};
  RequestResult result;
  const StageClock timed{result.times, gUnobserved};
  setChangeFlags(strips, true);
  setFloat(strips.widthFactor, kStripWidthFactor);
  prepareHair(exports, handles, strips, timed);
  buildAndFill(exports, handles, sample, strips, timed, result);
  if (result.mesh.addr() == 0) throw std::runtime_error(strips.name + ": the build made no strips");

  setChangeFlags(strips, false);
  setFloat(strips.widthFactor, kStripWidthFactor * kWidening);
  const std::vector<Position> before = positionsOf(result.mesh);
  IndexArrays again(strips.hairs);
  timed(Stage::positionUpdate, [&] { result.updated = buildStrips(exports, handles, again); });
  result.movedVertices = movedVertices(before, positionsOf(result.mesh));
  return result;
}

RequestResult runBuildRequest(const ExportTable& exports, HairScene& scene, HairSystemSample& strips,
                              bool weightedRows, StageObserver& observer) {
  const Handles handles{scene.scalp().addr(), strips.strips.addr(), strips.system.addr()};
  RequestResult result;
  const StageClock timed{result.times, observer};
  setChangeFlags(strips, true);
  prepareHair(exports, handles, strips, timed, {true, true, weightedRows});
  buildAndFill(exports, handles, scene, strips, timed, result);
  result.updated = result.built;
  return result;
}

}  // namespace sl::sample
