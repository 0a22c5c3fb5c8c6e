#include "hair/scalp/scalp_faces.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "diagnostics/console.h"
#include "hair/geometry/built_geometry.h"
#include "hair/scalp/scalp_readers.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

namespace {

// The least faces or vertices a thread takes at a time.
constexpr std::size_t kFacesPerRange = 2048;

float3 centreOf(std::span<const float3> corners) {
  if (corners.empty()) {
    consolef("★★ Ξ(v,f) :f= 0 \n");
    return {0, 0, 0};
  }
  float3 sum{0, 0, 0};
  for (const float3& p : corners) sum += p;
  return sum * (1.0f / static_cast<float>(corners.size()));
}

// The unit normal the corners give, or false when they give no direction.
bool ownNormal(std::span<const float3> corners, float3& normal) {
  if (corners.size() < 3) return false;
  const bool quad = corners.size() >= 4;
  const float3 a = quad ? corners[0] - corners[2] : corners[0] - corners[1];
  const float3 b = quad ? corners[1] - corners[3] : corners[1] - corners[2];
  if (isDegenerate(a) || isDegenerate(b)) return false;
  normal = unitOrZero(cross(a, b));
  return true;
}

// The ranges fn(r, begin, end) of count items on the pool's threads, their
// console lines written in range order; without a pool one range.
std::size_t rangesOn(runtime::WorkerPool* pool, std::size_t count) {
  return pool != nullptr ? pool->rangeCount(count, kFacesPerRange) : (count > 0 ? 1 : 0);
}
template <class Fn>
void forRangesOn(runtime::WorkerPool* pool, std::size_t count, Fn&& fn) {
  if (pool != nullptr) {
    runtime::forRangesInLineOrder(*pool, count, kFacesPerRange, fn);
  } else if (count > 0) {
    fn(std::size_t{0}, std::size_t{0}, count);
  }
}

// Per vertex below vertexCount its polygons in polygon order, end to end:
// those of vertex v at faces[starts[v] .. starts[v + 1]).
struct VertexFaces {
  std::vector<std::uint32_t> starts;
  std::vector<int> faces;
  std::span<const int> operator[](std::size_t v) const {
    return std::span<const int>(faces).subspan(starts[v], starts[v + 1] - starts[v]);
  }
};

VertexFaces vertexFacesOf(const PolygonLists& polygons, std::size_t vertexCount) {
  VertexFaces table;
  table.starts.assign(vertexCount + 1, 0);
  for (std::uint32_t v : polygons.items()) {
    if (v < vertexCount) ++table.starts[v + 1];
  }
  for (std::size_t v = 1; v <= vertexCount; ++v) table.starts[v] += table.starts[v - 1];
  table.faces.resize(table.starts.back());
  std::vector<std::uint32_t> next(table.starts.begin(), table.starts.end() - 1);
  for (std::size_t f = 0; f < polygons.size(); ++f) {
    for (std::uint32_t v : polygons[f]) {
      if (v < vertexCount) table.faces[next[v]++] = static_cast<int>(f);
    }
  }
  return table;
}

// Face f's neighbours through its vertices, itself included, sorted.
void ringOf(std::size_t f, const PolygonLists& polygons, const VertexFaces& vertexFaces, std::vector<int>& ring) {
  ring.clear();
  const std::size_t vertexCount = vertexFaces.starts.size() - 1;
  for (std::uint32_t v : polygons[f]) {
    if (v < vertexCount) ring.insert(ring.end(), vertexFaces[v].begin(), vertexFaces[v].end());
  }
  std::sort(ring.begin(), ring.end());
  ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
}

// Each face's ring: each range gathers its rings on its own, then they are
// laid end to end in face order.
ListTable<int> faceRings(runtime::WorkerPool* pool, const PolygonLists& polygons, const VertexFaces& vertexFaces) {
  const std::size_t count = polygons.size();
  const std::size_t ranges = rangesOn(pool, count);
  ListTable<int> rings;
  if (ranges <= 1) {
    std::vector<int> ring;
    for (std::size_t f = 0; f < count; ++f) {
      ringOf(f, polygons, vertexFaces, ring);
      rings.append(ring);
    }
    return rings;
  }
  std::vector<ListTable<int>> rangeRings(ranges);
  pool->forRanges(count, kFacesPerRange, [&](std::size_t r, std::size_t first, std::size_t end) {
    std::vector<int> ring;
    for (std::size_t f = first; f < end; ++f) {
      ringOf(f, polygons, vertexFaces, ring);
      rangeRings[r].append(ring);
    }
  });
  std::size_t items = 0;
  for (const ListTable<int>& own : rangeRings) items += own.items().size();
  rings.reserve(count, items);
  std::size_t range = 0;
  rings.appendSizedLists(count, [&](std::size_t f) {
    while (f >= pool->rangeBegin(count, ranges, range + 1)) ++range;
    return rangeRings[range][f - pool->rangeBegin(count, ranges, range)].size();
  });
  pool->forRanges(count, kFacesPerRange, [&](std::size_t r, std::size_t first, std::size_t end) {
    for (std::size_t f = first; f < end; ++f) {
      const std::span<const int> own = rangeRings[r][f - first];
      std::copy(own.begin(), own.end(), rings.listToWrite(f).begin());
    }
  });
  return rings;
}

// Fills faces as collectScalpFaces does; true when no console line was
// written.
bool buildScalpFaces(ScalpFaces& faces, const PolygonLists& polygons, const ScalpMesh& scalp, bool world,
                     runtime::WorkerPool* pool) {
  const std::vector<float3> positions = scalpVertexPositions(scalp, world);
  const std::size_t count = polygons.size();
  const auto cornersOf = [&](std::size_t f) {
    std::size_t n = 0;
    for (std::uint32_t v : polygons[f]) n += v < positions.size() ? 1 : 0;
    return n;
  };
  faces.points.clear();
  faces.points.reserve(count, polygons.items().size());
  faces.points.appendSizedLists(count, cornersOf);
  faces.centres.assign(count, {0, 0, 0});
  faces.normals.assign(count, {0, 0, 0});
  // Whether each face gives a normal of its own; one that does not takes
  // the normal before it, in face order below.
  std::vector<std::uint8_t> ownNormals(count, 0);
  std::vector<std::uint8_t> cornerless(rangesOn(pool, count), 0);
  forRangesOn(pool, count, [&](std::size_t r, std::size_t first, std::size_t end) {
    for (std::size_t f = first; f < end; ++f) {
      const std::span<float3> corners = faces.points.listToWrite(f);
      std::size_t c = 0;
      for (std::uint32_t v : polygons[f]) {
        if (v < positions.size()) corners[c++] = positions[v];
      }
      if (corners.empty()) cornerless[r] = 1;
      faces.centres[f] = centreOf(corners);
      ownNormals[f] = ownNormal(corners, faces.normals[f]) ? 1 : 0;
    }
  });
  float3 previous{0, 0, 0};
  for (std::size_t f = 0; f < count; ++f) {
    if (ownNormals[f] != 0) {
      previous = faces.normals[f];
    } else {
      faces.normals[f] = previous;
    }
  }
  const VertexFaces vertexFaces = vertexFacesOf(polygons, positions.size());
  faces.vertexFaces.resize(positions.size());
  if (pool != nullptr) {
    pool->forEachRange(positions.size(), kFacesPerRange, [&](std::size_t first, std::size_t end) {
      for (std::size_t v = first; v < end; ++v) faces.vertexFaces[v].assign(vertexFaces[v].begin(), vertexFaces[v].end());
    });
  } else {
    for (std::size_t v = 0; v < positions.size(); ++v)
      faces.vertexFaces[v].assign(vertexFaces[v].begin(), vertexFaces[v].end());
  }
  faces.rings = faceRings(pool, polygons, vertexFaces);
  return scalp.isMesh && std::find(cornerless.begin(), cornerless.end(), 1) == cornerless.end();
}

template <class T>
bool sameBytes(std::span<const T> a, std::span<const T> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// Whether faces were built from this scalp and these polygons and still
// hold a table for each of them, the centres and normals perhaps set aside.
bool builtFrom(const ScalpFaces& faces, const PolygonLists& polygons, const ScalpMesh& scalp) {
  const ScalpFacesSource& source = faces.builtFrom;
  const std::size_t count = polygons.size();
  const bool held = faces.centres.size() == count && faces.normals.size() == count;
  const bool setAside = faces.centres.empty() && faces.normals.empty() && source.centres.size() == count &&
                        source.normals.size() == count;
  return source.set && scalp.isMesh && std::memcmp(&source.world, &scalp.world, sizeof(mat4)) == 0 &&
         sameBytes<float3>(source.positions, scalp.positions) &&
         sameBytes<std::uint32_t>(source.polygonStarts, polygons.starts()) &&
         sameBytes<std::uint32_t>(source.polygonCorners, polygons.items()) && faces.points.size() == count &&
         (held || setAside) && faces.rings.size() == count && faces.vertexFaces.size() == scalp.positions.size();
}

}  // namespace

float3 scalpFaceNormal(const std::vector<float3>& corners, const float3& previous) {
  float3 normal;
  return ownNormal(corners, normal) ? normal : previous;
}

void setAsideCentresAndNormals(ScalpFaces& faces) {
  if (faces.builtFrom.set && !faces.centres.empty()) {
    faces.builtFrom.centres = std::move(faces.centres);
    faces.builtFrom.normals = std::move(faces.normals);
  }
  faces.centres.clear();
  faces.normals.clear();
}

void collectScalpFaces(ScalpFaces& faces, const PolygonLists& polygons, const ScalpMesh& scalp, bool world,
                       runtime::WorkerPool* pool) {
  faces.builtFrom.set = false;
  buildScalpFaces(faces, polygons, scalp, world, pool);
}

void rebuildScalpFaces(ScalpFaces& faces, BuiltGeometry& geometry, const ScalpMesh& scalp, runtime::WorkerPool* pool) {
  // The shared polygon buffer may hold a strip build's polygons, or another
  // mesh's of the same count: only this scalp's, unchanged, are reused.
  if (!holdsMeshPolygons(geometry, scalp.key, true)) loadMeshPolygons(geometry, scalp.faces(), true);
  const PolygonLists& polygons = geometry.polygons;
  if (builtFrom(faces, polygons, scalp)) {
    if (faces.centres.empty()) {
      faces.centres = std::move(faces.builtFrom.centres);
      faces.normals = std::move(faces.builtFrom.normals);
    }
    return;
  }
  faces.builtFrom.set = false;
  if (!buildScalpFaces(faces, polygons, scalp, true, pool)) return;
  ScalpFacesSource& source = faces.builtFrom;
  source.world = scalp.world;
  source.positions.assign(scalp.positions.begin(), scalp.positions.end());
  source.polygonStarts.assign(polygons.starts().begin(), polygons.starts().end());
  source.polygonCorners.assign(polygons.items().begin(), polygons.items().end());
  source.set = true;
}

}  // namespace sl::hair
