#include "tools/sample/call_order.h"

#include <algorithm>
#include <chrono>

#include "host/mesh_view.h"

namespace sl::sample {
namespace {

// The caller's index arrays hold one row of the widest strip per hair.
constexpr std::size_t kIndicesPerHair = 5;
constexpr std::int32_t kColumnWeightPower = 2;
constexpr float kFaceBoxLimit = 1.0f;
constexpr float kWidening = 1.25f;

template <class Fn>
void timed(StageTimes& times, Stage stage, Fn&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  times[stage] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

// Steps 1 to 7 of the request: the hair state, counts, weights and the
// candidate scalp faces that the strip build reads.
void prepareHair(const ExportTable& lib, const Handles& h, HairSystemSample& strips, StageTimes& times) {
  timed(times, Stage::bindFlags, [&] { lib.bindChangeFlags(h.strips, h.system); });
  timed(times, Stage::loadHair, [&] {
    lib.selectSystem(h.system);
    lib.loadHair(h.system);
  });
  timed(times, Stage::strandTable, [&] { lib.buildStrandTable(h.strips, h.system); });
  timed(times, Stage::maxPoints, [&] {
    const std::int32_t most = lib.maxHairPoints(h.strips, h.system, 0);
    if (most > 0) setInt(strips.maxPoints, most);
  });
  timed(times, Stage::columnWeights, [&] { lib.columnWeights(h.scalp, h.strips, h.system, kColumnWeightPower); });
  timed(times, Stage::pointCounts, [&] { lib.pointAndFaceCounts(h.scalp, h.strips, h.system, 0); });
  timed(times, Stage::candidateFaces, [&] {
    if (lib.candidateListsEmpty(h.system) != 0) lib.sizeCandidateLists(strips.hairs, 0, h.system);
    lib.nearestScalpFaces(h.scalp, h.system, 0, strips.hairs, 0, kFaceBoxLimit, 1);
  });
}

// Step 9: the add-on sizes the strip mesh and has the library fill it.
Ref<host::Mesh> fillStripMesh(const ExportTable& lib, HairSample& sample, HairSystemSample& strips,
                              const MeshCounts& counts, StageTimes& times) {
  Ref<host::Mesh> mesh;
  timed(times, Stage::sizeMesh, [&] { mesh = sample.sizeStripMesh(strips, counts); });
  timed(times, Stage::applyMesh, [&] { lib.applyMesh(0, mesh.addr()); });
  timed(times, Stage::uvs, [&] { lib.setUVs(mesh.addr(), 0); });
  timed(times, Stage::materials, [&] { lib.assignMaterials(0, strips.strips.addr(), strips.hairs, 0); });
  return mesh;
}

using Position = std::array<float, 3>;

std::vector<Position> positionsOf(Ref<host::Mesh> mesh) {
  namespace F = host::fields;
  const host::MeshView view = host::walkableMesh(mesh);
  std::vector<Position> positions;
  for (std::int32_t v = 0; v < view.totvert; ++v) {
    const float* co = view.verts.at(v).ptr(F::MVert::co);
    positions.push_back({co[0], co[1], co[2]});
  }
  return positions;
}

std::int32_t movedVertices(const std::vector<Position>& before, const std::vector<Position>& after) {
  std::int32_t moved = 0;
  for (std::size_t v = 0; v < before.size() && v < after.size(); ++v) moved += before[v] != after[v] ? 1 : 0;
  return moved;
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

RequestResult runTypicalRequest(const ExportTable& exports, HairSample& sample, HairSystemSample& strips) {
  const Handles handles{sample.scalp().addr(), strips.strips.addr(), strips.system.addr()};
  RequestResult result;
  setChangeFlags(strips, true);
  setFloat(strips.widthFactor, kStripWidthFactor);
  prepareHair(exports, handles, strips, result.times);

  IndexArrays arrays(strips.hairs);
  timed(result.times, Stage::stripBuild, [&] { result.built = buildStrips(exports, handles, arrays); });
  result.lists = {writtenPrefix(arrays.roots), writtenPrefix(arrays.tips), writtenPrefix(arrays.firstRow),
                  writtenPrefix(arrays.secondRow)};
  result.mesh = fillStripMesh(exports, sample, strips, result.built, result.times);

  setChangeFlags(strips, false);
  setFloat(strips.widthFactor, kStripWidthFactor * kWidening);
  const std::vector<Position> before = positionsOf(result.mesh);
  IndexArrays again(strips.hairs);
  timed(result.times, Stage::positionUpdate, [&] { result.updated = buildStrips(exports, handles, again); });
  result.movedVertices = movedVertices(before, positionsOf(result.mesh));
  return result;
}

}  // namespace sl::sample
