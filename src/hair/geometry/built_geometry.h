// The built-geometry buffers: edges derived from the polygons, and the mesh
// loader that refills the polygons (and fan triangles) from a mesh's faces.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "hair/state/list_table.h"
#include "hair/geometry/face_arrays.h"
#include "math/vector.h"

namespace sl::hair {

// The mesh arrays and counts the polygons were last loaded from, with or
// without fan triangles, and the polygons' revision after loading: a strip
// build or any other filler changes the revision.
struct LoadedMesh {
  FaceArraysKey from;
  bool triangles = false;
  std::uint64_t revision = 0;

  bool operator==(const LoadedMesh&) const = default;
};

using PolygonLists = ListTable<std::uint32_t>;
// Grown unset, as ListTable's items are: the strip build writes every vertex
// and edge it makes room for, where a vector's growth would clear them all
// first.
using VertexBuffer = std::vector<float3, UnsetGrowth<float3>>;
using EdgePairs = std::vector<std::array<std::uint32_t, 2>, UnsetGrowth<std::array<std::uint32_t, 2>>>;

// What the strip build leaves for the output exports, and what the mesh
// loader fills from a mesh.
struct BuiltGeometry {
  VertexBuffer vertices;
  ListTable<std::uint32_t> polygons;  // vertex indices in corner order
  std::vector<std::array<std::uint32_t, 3>> fanTriangles;
  EdgePairs edges;
  ListTable<std::uint32_t> cornerEdges;  // per polygon, per corner
  // The revision of the polygons that edges and cornerEdges number; none
  // until they are numbered, and stale once the polygons change.
  std::optional<std::uint64_t> numberedRevision;
  std::optional<LoadedMesh> loadedFrom;
};


// Numbers every polygon side: a side already met, in either direction,
// takes that edge's number, a new one is appended to the edges. Gives the
// loop count (the sum of the polygon sizes). For polygons of any topology.
int deriveEdges(const PolygonLists& polygons, PolygonLists& cornerEdges, EdgePairs& edges);
// The same over the built-geometry buffers, unless their edges already
// number the polygons as they stand.
int deriveEdges(BuiltGeometry& geometry);

// Marks the edges and corner edges as numbering the polygons as they stand,
// for a builder that emitted them together in the order deriveEdges gives;
// like deriveEdges it says so when there are no polygons.
void markEdgesNumbered(BuiltGeometry& geometry);

// Replaces the polygons with the vertex indices of the faces, and with
// triangles set also their fan triangles.
void loadMeshPolygons(BuiltGeometry& geometry, const FaceArrays& faces, bool triangles);

// Whether the polygons (and, with triangles, the fan triangles) are these
// faces' as loadMeshPolygons left them, unchanged since.
bool holdsMeshPolygons(const BuiltGeometry& geometry, const FaceArraysKey& faces, bool triangles);

}  // namespace sl::hair
