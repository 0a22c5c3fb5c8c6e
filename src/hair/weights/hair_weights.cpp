#include "hair/weights/hair_weights.h"

#include <algorithm>
#include <array>
#include <optional>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/geometry/built_geometry.h"
#include "hair/scalp/scalp_readers.h"
#include "hair/scalp/scalp_topology.h"
#include "hair/search/cell_order.h"
#include "hair/search/nearest_vertices.h"
#include "hair/state/hair_state.h"
#include "hair/state/settings_group.h"
#include "hair/weights/distance_weights.h"
#include "host/host_values.h"
#include "host/mesh_view.h"

namespace sl::hair {
namespace F = host::fields;
using host::kObjectMesh;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/权重";
constexpr int kNearestVertices = 4;
constexpr float kIgnoreWeight = 0.2f;

struct WeightSetting {
  const char16_t* name;
  const char* function;
  SystemTable<std::vector<float>> HairState::*table;
};

WeightSetting settingOf(HairWeightKind kind) {
  switch (kind) {
    case HairWeightKind::segments:
      return {u"sp权seg", SL_U8("ΔΔ毛发权seg"), &HairState::weightMapG};
    case HairWeightKind::columns:
      return {u"sp权栋", SL_U8("ΔΔ毛发权栋数"), &HairState::columnWeightMapG};
    case HairWeightKind::triangles:
      break;
  }
  return {u"sp权三角形", SL_U8("ΔΔ毛发权三角形"), &HairState::triangleWeightMapG};
}

// The shared vertex weights of this group only: weights an earlier group left
// there must not pass for a group that the scalp does not have.
void fillGroupWeights(std::vector<float>& vertexWeights, Ref<host::Object> scalp, const char* groupName) {
  vertexWeights.clear();
  集1组点权(vertexWeights, scalp, groupName);
}

// The scalp vertices a root takes its weight from, in both searches' forms: nearest
// first where that is the scan's choice, else the scan, built when a root first needs it.
struct ScalpVertexSearch {
  std::span<const float3> positions;
  NearestPointIndex nearestFirst;
  std::optional<PointOrderTree> scanOrder;
};

// The search starts from where the previous root's ended (start).
float rootWeight(const float3& root, ScalpVertexSearch& vertices, const std::vector<float>& vertexWeights, int k,
                 int power, float limit, std::size_t& start) {
  std::array<NearVertex, kNearestVertices> near{};
  const std::span<NearVertex> out(near.data(), static_cast<std::size_t>(k));
  int kept = vertices.nearestFirst.nearestUnlessTied(root, limit, out, start);
  if (kept < 0 && !vertices.scanOrder) vertices.scanOrder.emplace(vertices.positions);
  if (kept < 0) kept = nearestVertices(*vertices.scanOrder, root, limit, out);
  std::array<float, kNearestVertices> distances{}, blend{};
  for (int i = 0; i < kept; ++i) distances[static_cast<std::size_t>(i)] = near[static_cast<std::size_t>(i)].distance;
  const auto n = static_cast<std::size_t>(kept);
  inverseDistanceWeights(std::span(distances.data(), n), power, std::span(blend.data(), n));
  float weight = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::size_t>(near[i].index);
    if (v < vertexWeights.size()) weight += blend[i] * vertexWeights[v];
  }
  return weight;
}

}  // namespace

void mapWeightsOntoHairs(HairState& s, Ref<host::Object> scalp, Ref<host::ParticleSystem> system, const char* groupName,
                         int power, bool withChildren, float limit, std::vector<float>* result) {
  fillGroupWeights(s.vertexWeightsG, scalp, groupName);
  const int vertexCount = host::walkableMeshOf(scalp).totvert;
  if (s.vertexWeightsG.empty() || result == nullptr) {
    s.vertexWeightsG.assign(static_cast<std::size_t>(vertexCount), 0.0f);
    return;
  }
  const int k = std::min(vertexCount, kNearestVertices);
  const std::vector<float3> positions = scalpVertexPositions(scalp, true);
  ScalpVertexSearch vertices{positions, NearestPointIndex(positions), std::nullopt};
  const int hairs = std::max(0, withChildren ? system.get(F::ParticleSystem::totchild)
                                             : system.get(F::ParticleSystem::totpart));
  result->resize(static_cast<std::size_t>(hairs));
  const 卍头发& hair = s.hairMapG.use(system.addr());
  const std::vector<卍发>& strands = withChildren ? hair.children : hair.parents;
  // Each root's weight depends on it alone; roots taken near each other in
  // turn let each search start from the last one's answer.
  std::vector<int> weighed;
  std::vector<float3> roots;
  for (int m = 0; m < hairs && m < static_cast<int>(strands.size()); ++m) {
    const std::vector<float3>& points = strands[static_cast<std::size_t>(m)].points;
    if (points.size() < 2) continue;
    weighed.push_back(m);
    roots.push_back(points[0]);
  }
  std::size_t start = positions.size();
  for (int i : cellOrder(roots)) {
    const auto m = static_cast<std::size_t>(weighed[static_cast<std::size_t>(i)]);
    (*result)[m] = rootWeight(roots[static_cast<std::size_t>(i)], vertices, s.vertexWeightsG, k, power, limit, start);
  }
}

void computeHairWeights(HairState& s, HairWeightKind kind, Ref<host::Object> scalp, Ref<host::Object> holder,
                        Ref<host::ParticleSystem> system, int power) {
  const WeightSetting setting = settingOf(kind);
  const SettingsGroup settings(holder);
  const SourceLocation at = SL_HERE(setting.function);
  const char* group = settings.text(setting.name, at);
  const bool withChildren = settings.flag(u"bp要子级", at) && hasChildren(system);
  SystemTable<std::vector<float>>& table = s.*setting.table;
  std::vector<float>* result = nullptr;
  if (group != nullptr) {
    result = &table.use(system.addr());
  } else {
    table.clearCurrent();
  }
  mapWeightsOntoHairs(s, scalp, system, group, power, withChildren, -1.0f, result);
}

int markIgnoredFaces(HairState& s, Ref<host::Object> scalp, const char* groupName) {
  if (groupName == nullptr || groupName[0] == '\0') {
    consolef("!!! c组名忽略=Ψ0 =%d\n", 0);
    return -1;
  }
  fillGroupWeights(s.vertexWeightsG, scalp, groupName);
  if (scalp.get(F::Object::type) != kObjectMesh) return 0;
  const host::MeshView mesh = host::walkableMeshOf(scalp);
  // The scalp's own polygons, not the shared buffer a strip build may hold.
  BuiltGeometry scalpPolygons;
  loadMeshPolygons(scalpPolygons, mesh, false);
  const std::vector<std::vector<int>> facesOfVertex =
      vertexFaceLists(scalpPolygons.polygons, static_cast<std::size_t>(mesh.totvert));
  卍Bool& mask = s.faceIgnoreMaskG;
  mask.clearAll();
  mask.resize(mesh.totpoly);

  std::vector<int> qualified;
  for (std::size_t v = 0; v < s.vertexWeightsG.size(); ++v) {
    if (s.vertexWeightsG[v] > kIgnoreWeight) qualified.push_back(static_cast<int>(v));
  }
  s.faceIgnoreQualifiedG = !qualified.empty();
  int marks = 0;
  for (int v : qualified) {
    if (static_cast<std::size_t>(v) >= facesOfVertex.size()) continue;
    for (int face : facesOfVertex[static_cast<std::size_t>(v)]) {
      mask[face] = 1;
      ++marks;
    }
  }
  return marks;
}

}  // namespace sl::hair
