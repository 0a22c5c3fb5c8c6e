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
#include "hair/state/hair_state.h"
#include "hair/state/settings_group.h"
#include "hair/weights/distance_weights.h"
#include "hair/weights/vertex_grid.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/权重";
constexpr int kNearestVertices = 4;
constexpr float kIgnoreWeight = 0.2f;
constexpr float kNoLimit = -1.0f;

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
void fillGroupWeights(std::vector<float>& vertexWeights, const ScalpMesh& scalp, const char* groupName) {
  vertexWeights.clear();
  集1组点权(vertexWeights, scalp, groupName);
}

// The searches for a root's vertices: the grid, or within a limit the sorted index; the scan where they tie.
struct ScalpVertexSearch {
  std::span<const float3> positions;
  VertexGrid grid;
  std::optional<NearestPointIndex> nearestFirst;
  std::optional<PointOrderTree> scanOrder;
};

void weighRootsSideBySide(runtime::WorkerPool* pool, std::span<const float3> roots, std::span<const int> weighed,
                          ScalpVertexSearch& vertices, const std::vector<float>& vertexWeights, int k, int power,
                          float limit, std::vector<float>& out);

// Moves the vertices no farther than limit from the root to the front of
// near and gives their number. The search keeps the nearest within a box of
// that half size, which turns with the world; a ball inside it turns with the
// scalp, so that the hairs of a turned head weigh as before.
int keptWithin(std::span<NearVertex> near, float limit) {
  const auto end = std::stable_partition(near.begin(), near.end(), [limit](const NearVertex& v) { return v.distance <= limit; });
  return static_cast<int>(end - near.begin());
}

// The weight of a root from its nearest vertices, as many as kept found
// (the scan finds them where kept is -1), or none when the root needs the
// scan and it is not built yet: the caller builds it once and asks again with
// the same near and kept.
std::optional<float> rootWeight(const float3& root, const ScalpVertexSearch& vertices,
                                const std::vector<float>& vertexWeights, std::span<NearVertex> near, int kept,
                                int power, float limit) {
  const PointOrderTree* scan = vertices.scanOrder ? &*vertices.scanOrder : nullptr;
  if (kept < 0) {
    if (scan == nullptr) return std::nullopt;
    kept = nearestVertices(*scan, root, limit, near);
  }
  if (limit > 0.0f) kept = keptWithin(near.first(static_cast<std::size_t>(kept)), limit);
  // A root with no vertex within the limit weighs as its nearest ones: the
  // limit thins the blend, it does not take a painted weight away.
  if (kept == 0 && limit > 0.0f) {
    if (scan == nullptr) return std::nullopt;
    kept = nearestVertices(*scan, root, kNoLimit, near);
  }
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

void mapWeightsOntoHairs(HairState& s, const ScalpSource& source, const HairSource& system, const char* groupName,
                         int power, bool withChildren, float limit, std::vector<float>* result,
                         runtime::WorkerPool* pool) {
  const ScalpMesh& scalp = source.mesh();
  fillGroupWeights(s.vertexWeightsG, scalp, groupName);
  const int vertexCount = scalp.vertexCount();
  if (s.vertexWeightsG.empty() || result == nullptr) {
    s.vertexWeightsG.assign(static_cast<std::size_t>(vertexCount), 0.0f);
    return;
  }
  const int k = std::min(vertexCount, kNearestVertices);
  const std::vector<float3> positions = scalpVertexPositions(scalp, true);
  ScalpVertexSearch vertices{positions, VertexGrid(positions), std::nullopt, std::nullopt};
  const int hairs = std::max(0, withChildren ? cachedChildCount(system) : system.counts().parents);
  result->resize(static_cast<std::size_t>(hairs));
  const 卍头发& hair = s.hairMapG.use(system.key());
  const std::vector<卍发>& strands = withChildren ? hair.children : hair.parents;
  // The roots of the hairs that have points, and the hair each of them
  // weighs.
  std::vector<int> weighed;
  std::vector<float3> roots;
  for (int m = 0; m < hairs && m < static_cast<int>(strands.size()); ++m) {
    const std::vector<float3>& points = strands[static_cast<std::size_t>(m)].points;
    if (points.size() < 2) continue;
    weighed.push_back(m);
    roots.push_back(points[0]);
  }
  // Each root's weight depends on it alone. The roots are taken in a cheap
  // spatial order and searched side by side, a group of neighbours at a
  // time: one walk of the vertex tree serves the whole group, and a root
  // whose nearest vertices tie goes to the scan on its own.
  weighRootsSideBySide(pool, roots, weighed, vertices, s.vertexWeightsG, k, power, limit, *result);
}

void computeHairWeights(HairState& s, runtime::WorkerPool& pool, HairWeightKind kind, const ScalpSource& scalp,
                        const SettingsGroup& settings, const HairSource& system, int power) {
  const WeightSetting setting = settingOf(kind);
  const SourceLocation at = SL_HERE(setting.function);
  const char* group = settings.text(setting.name, at);
  const bool withChildren = settings.flag(u"bp要子级", at) && hasChildren(system);
  SystemTable<std::vector<float>>& table = s.*setting.table;
  std::vector<float>* result = nullptr;
  if (group != nullptr) {
    result = &table.use(system.key());
  } else {
    table.clearCurrent();
  }
  mapWeightsOntoHairs(s, scalp, system, group, power, withChildren, -1.0f, result, &pool);
}

int markIgnoredFaces(HairState& s, const ScalpSource& source, const char* groupName) {
  if (groupName == nullptr || groupName[0] == '\0') {
    consolef("!!! c组名忽略=Ψ0 =%d\n", 0);
    return -1;
  }
  const ScalpMesh& scalp = source.mesh();
  fillGroupWeights(s.vertexWeightsG, scalp, groupName);
  if (!scalp.isMesh) return 0;
  // The scalp's own polygons, not the shared buffer a strip build may hold.
  BuiltGeometry scalpPolygons;
  loadMeshPolygons(scalpPolygons, scalp.faces(), false);
  const std::vector<std::vector<int>> facesOfVertex =
      vertexFaceLists(scalpPolygons.polygons, static_cast<std::size_t>(scalp.vertexCount()));
  卍Bool& mask = s.faceIgnoreMaskG;
  mask.clearAll();
  mask.resize(scalp.faceCount());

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

namespace {

// Each root's weight, into out at the hair it weighs, searching the roots
// kLanes at a time in a cheap spatial order: neighbours side by side. The
// groups run in ranges on the pool's threads; the roots whose nearest
// vertices tie wait for the scan, built once after, and are weighed then.
void weighRootsSideBySide(runtime::WorkerPool* pool, std::span<const float3> roots, std::span<const int> weighed,
                          ScalpVertexSearch& vertices, const std::vector<float>& vertexWeights, int k, int power,
                          float limit, std::vector<float>& out) {
  constexpr std::size_t kGroup = PointOrderTree::kLanes;
  constexpr std::size_t kGroupsPerRange = 32;
  const auto nearCount = static_cast<std::size_t>(std::clamp(k, 0, kNearestVertices));
  const std::vector<int> order = cellOrder(roots);
  const std::size_t groups = (order.size() + kGroup - 1) / kGroup;
  runtime::WorkerPool serial(1);
  runtime::WorkerPool& threads = pool != nullptr ? *pool : serial;
  // A root that needs the scan, with what its search found.
  struct Waiting {
    std::size_t root;
    int kept;
    std::array<NearVertex, kNearestVertices> near;
  };
  std::vector<std::vector<Waiting>> waiting(threads.rangeCount(groups, kGroupsPerRange));
  const bool byGrid = vertices.grid.usable() && !(limit > 0.0f);
  if (!byGrid) vertices.nearestFirst.emplace(vertices.positions);
  // Roots far from the vertices wait for the sorted index, built once after.
  const auto nearestFirstLater = [](int kept) { return kept == VertexGrid::kFarFromPoints; };
  threads.forRanges(groups, kGroupsPerRange, [&](std::size_t r, std::size_t firstGroup, std::size_t endGroup) {
    std::array<float3, kGroup> group;
    std::array<NearVertex, kGroup * kNearestVertices> near{};
    std::array<int, kGroup> kept{};
    for (std::size_t first = firstGroup * kGroup; first < std::min(order.size(), endGroup * kGroup); first += kGroup) {
      const std::size_t count = std::min(kGroup, order.size() - first);
      for (std::size_t j = 0; j < count; ++j) group[j] = roots[static_cast<std::size_t>(order[first + j])];
      if (byGrid) {
        for (std::size_t j = 0; j < count; ++j) {
          kept[j] = vertices.grid.nearestUnlessTied(group[j], std::span(near).subspan(j * nearCount, nearCount));
        }
      } else {
        vertices.nearestFirst->nearestUnlessTied(std::span(group).first(count), limit, nearCount, near, kept);
      }
      for (std::size_t j = 0; j < count; ++j) {
        const auto i = static_cast<std::size_t>(order[first + j]);
        const std::span<NearVertex> nearest(near.data() + j * nearCount, nearCount);
        Waiting root{i, kept[j], {}};
        std::copy(nearest.begin(), nearest.end(), root.near.begin());
        if (nearestFirstLater(kept[j])) {
          waiting[r].push_back(root);
        } else if (const std::optional<float> w =
                       rootWeight(roots[i], vertices, vertexWeights, nearest, kept[j], power, limit)) {
          out[static_cast<std::size_t>(weighed[i])] = *w;
        } else {
          waiting[r].push_back(root);
        }
      }
    }
  });
  std::vector<Waiting> scanned;
  for (const std::vector<Waiting>& list : waiting) scanned.insert(scanned.end(), list.begin(), list.end());
  if (scanned.empty()) return;
  const bool anyFar = std::any_of(scanned.begin(), scanned.end(), [&](const Waiting& w) { return nearestFirstLater(w.kept); });
  if (anyFar && !vertices.nearestFirst) vertices.nearestFirst.emplace(vertices.positions);
  vertices.scanOrder.emplace(vertices.positions);
  threads.forEachRange(scanned.size(), kGroupsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t t = first; t < end; ++t) {
      Waiting& root = scanned[t];
      if (nearestFirstLater(root.kept)) {
        root.kept = vertices.nearestFirst->nearestUnlessTied(roots[root.root], limit, std::span(root.near).first(nearCount));
      }
      out[static_cast<std::size_t>(weighed[root.root])] = *rootWeight(
          roots[root.root], vertices, vertexWeights, std::span(root.near).first(nearCount), root.kept, power, limit);
    }
  });
}

}  // namespace
}  // namespace sl::hair
