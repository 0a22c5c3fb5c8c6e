#include "hair/strip/side_direction.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/console.h"
#include "math/float3_lanes.h"
#include "math/matrix.h"
#include "math/polygon_normal.h"

namespace sl::hair {
namespace {

constexpr float kPi = 3.14159265358979f;
// Above this cosine the angle between two rows' sides lies far below π/4:
// acos(0.75) ≈ 0.7227 against π/4 ≈ 0.7854, a gap of about a million units
// in the last place of either, so every acos gives an angle that keeps the
// side, and none is taken.
constexpr float kCosineWellBelowQuarterPi = 0.75f;

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

float randomComponent(SideDraws& draws) {
  draws.counter += 10000;
  const std::uint64_t value = mix(draws.seed + draws.counter);
  draws.counter += 30000;
  return static_cast<float>(value % 11) * 0.2f - 1.0f;
}

// The scalp face's corners in world space, where the hair points are: from
// the active shape key when the mesh has one and fromVertices is not set,
// else from the vertex records, carried by the scalp's matrix. A candidate
// found before the scalp lost polygons has none.
std::vector<float3> faceCorners(const SideInputs& in, int face, bool fromVertices) {
  if (in.scalp == nullptr) return {};
  const ScalpMesh& mesh = in.scalp->mesh();
  const FaceArrays faces = mesh.faces();
  if (face < 0 || face >= faces.faceCount()) return {};
  const int start = faces.faceStart(face);
  std::vector<float3> corners;
  for (int c = 0; c < faces.faceSize(face); ++c) {
    const auto v = static_cast<int>(faces.cornerVert(start + c));
    if (v >= mesh.vertexCount()) continue;
    const float3 p = fromVertices ? mesh.basePosition(v) : mesh.positions[static_cast<std::size_t>(v)];
    corners.push_back(mul_m4_v3(mesh.world, p));
  }
  return corners;
}

// The first side normal × (p(j+1) − p(j)) from j = from on that is not
// degenerate, or zero.
float3 sideAlongSegments(std::span<const float3> p, const float3& normal, int from) {
  if (isDegenerate(normal)) return {0, 0, 0};
  for (int j = from; j + 1 < static_cast<int>(p.size()); ++j) {
    const float3 segment = p[static_cast<std::size_t>(j + 1)] - p[static_cast<std::size_t>(j)];
    if (isDegenerate(segment)) continue;
    const float3 s = cross(normal, segment);
    if (!isDegenerate(s)) return s;
  }
  return {0, 0, 0};
}

// When the scalp normal gives no side: the normal of a nearby candidate face
// crossed with the hair, and at last an edge of that face, both in world
// space. The edge is a direction: the scalp's place does not turn it, so that
// the strips of a moved head are the moved strips.
float3 sideFromCandidateFace(const SideInputs& in, int i) {
  if (in.candidates.empty()) return {0, 0, 0};
  const auto at = std::min(static_cast<std::size_t>(i), in.candidates.size() - 1);
  const int face = in.candidates[at];
  const float3 normal = polygonNormal(faceCorners(in, face, false));
  float3 s = sideAlongSegments(in.points, normal, i);
  if (isDegenerate(s)) s = sideAlongSegments(in.points, normal, 0);
  if (!isDegenerate(s)) return s;
  const std::vector<float3> corners = faceCorners(in, face, true);
  if (corners.size() < 2) return s;
  return corners[0] - corners[1];
}

float3 scalpNormalAt(const SideInputs& in, int i) {
  const std::span<const float3> normals = in.normals;
  if (normals.empty()) return in.faceNormals.empty() ? float3{0, 0, 0} : in.faceNormals[0];
  return static_cast<std::size_t>(i) < normals.size() ? normals[static_cast<std::size_t>(i)] : float3{0, 0, 0};
}

// Keeps the side from turning over between neighbouring rows; gives it
// normalised. A side that keeps its direction is the unit side found on the
// way.
float3 continuousUnitSide(float3 s, const float3& previous, bool smooth) {
  if (s == previous) {
    consolef("★Λ v 二二 v壹\n");
    return unitOrZero(s);
  }
  const float3 unit = unitOrZero(s);
  const float c = std::clamp(dot(unitOrZero(previous), unit), -1.0f, 1.0f);
  if (c > kCosineWellBelowQuarterPi) return unit;
  const float angle = std::acos(c);
  float blend = 0.0f;
  if (angle >= 3 * kPi / 4) {
    s = -unit;
    blend = 0.5f;
  } else if (angle >= kPi / 2) {
    s = unit;
    blend = 0.8f;
  } else if (angle >= kPi / 4) {
    s = unit;
    blend = 0.7f;
  } else {
    return unit;
  }
  return unitOrZero(smooth ? s + (previous - s) * blend : s);
}

}  // namespace

float3 randomSide(const float3& d0, SideDraws& draws) {
  const float x = randomComponent(draws);
  const float y = randomComponent(draws);
  const float z = randomComponent(draws);
  return unitOrZero(cross(d0, {x, y, z}));
}

float3 sideAt(const SideInputs& in, int i, const float3& tangent, const float3& previous) {
  const int last = static_cast<int>(in.points.size()) - 1;
  float3 s = previous;
  if (i != last) {
    const float3 normal = scalpNormalAt(in, i);
    if (!isDegenerate(normal) && !isDegenerate(tangent)) s = cross(normal, tangent);
  }
  if (isDegenerate(s)) s = sideFromCandidateFace(in, i);
  if (i != 0 && i != last && !isDegenerate(previous)) return continuousUnitSide(s, previous, in.smooth);
  return unitOrZero(s);
}

void sidesAlong(const SideInputs& in, std::span<const std::int32_t> rows, float3 previous, SideScratch& scratch,
                std::span<float3> out) {
  const std::size_t m = rows.size();
  scratch.crossed.resize(m);
  scratch.unit.resize(m);
  scratch.unitAgain.resize(m);
  scratch.usual.resize(m);
  const int last = static_cast<int>(in.points.size()) - 1;
  // Per row on its own, four rows at a time: the side sideAt takes when the
  // scalp normal and the tangent give one and the side before leaves it as
  // it is.
  std::size_t k = 0;
  for (; k + 4 <= m; k += 4) {
    float3 tangents[4], normals[4];
    for (std::size_t l = 0; l < 4; ++l) {
      tangents[l] = hairTangent(in.points, rows[k + l]);
      normals[l] = scalpNormalAt(in, rows[k + l]);
    }
    const Float3Lanes t = loadLanes(tangents);
    const Float3Lanes n = loadLanes(normals);
    const Float3Lanes s = crossLanes(n, t);
    const Float3Lanes unit = unitOrZeroLanes(s);
    storeLanes(s, &scratch.crossed[k]);
    storeLanes(unit, &scratch.unit[k]);
    storeLanes(unitOrZeroLanes(unit), &scratch.unitAgain[k]);
    const int degenerate =
        _mm_movemask_ps(_mm_or_ps(_mm_or_ps(isDegenerateLanes(n), isDegenerateLanes(t)), isDegenerateLanes(s)));
    for (std::size_t l = 0; l < 4; ++l) {
      const int i = rows[k + l];
      scratch.usual[k + l] = i != 0 && i != last && (degenerate & (1 << l)) == 0 ? 1 : 0;
    }
  }
  for (; k < m; ++k) {
    const int i = rows[k];
    const float3 tangent = hairTangent(in.points, i);
    const float3 normal = scalpNormalAt(in, i);
    const float3 s = cross(normal, tangent);
    scratch.crossed[k] = s;
    scratch.unit[k] = unitOrZero(s);
    scratch.unitAgain[k] = unitOrZero(scratch.unit[k]);
    scratch.usual[k] =
        i != 0 && i != last && !isDegenerate(normal) && !isDegenerate(tangent) && !isDegenerate(s) ? 1 : 0;
  }
  // In row order: the usual side where the side before keeps it, as
  // continuousUnitSide finds, else sideAt.
  bool previousUsual = false;
  for (std::size_t r = 0; r < m; ++r) {
    if (scratch.usual[r] != 0 && !isDegenerate(previous) && !(scratch.crossed[r] == previous)) {
      const float3 unitPrevious = previousUsual ? scratch.unitAgain[r - 1] : unitOrZero(previous);
      if (std::clamp(dot(unitPrevious, scratch.unit[r]), -1.0f, 1.0f) > kCosineWellBelowQuarterPi) {
        previous = scratch.unit[r];
        out[r] = previous;
        previousUsual = true;
        continue;
      }
    }
    previous = sideAt(in, rows[r], hairTangent(in.points, rows[r]), previous);
    out[r] = previous;
    previousUsual = false;
  }
}

}  // namespace sl::hair
