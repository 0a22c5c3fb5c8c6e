// What the add-on reads back from the strip object's mesh and writes into it
// around a strip build: counts, positions, polygon centres, UVs, material
// indices, the other object's address and the length of one hair. The
// exports have checked the records and caller arrays; each routine reads the
// part of a mesh that can be walked (host/mesh_view.h), so a damaged mesh
// reads as one without polygons, or without vertices.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "hair/geometry/built_geometry.h"
#include "hair/geometry/uv_list.h"
#include "host/mesh_view.h"
#include "host/records.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

inline constexpr int kEveryVertex = std::numeric_limits<int>::max();

// The writers below take mesh, the object's mesh as checkMesh leaves it
// walkable.

// Copies the first min(count, Mesh.totvert) positions (three floats each)
// into the object's vertices: its active shape key block when the mesh has a
// shape key and the block holds every vertex, else MVert.co. Gives the number
// written.
int writePositions(host::Ref<host::Object> object, const host::MeshView& mesh, const float* positions, int count);

// Loads the object's polygons into the polygon buffer (fan triangles too with
// triangles) and writes each one's corner mean as three floats at
// centres[3p], carried by Object.obmat with world.
void writePolygonCentres(BuiltGeometry& geometry, host::Ref<host::Object> object, const host::MeshView& mesh,
                         float* centres, bool world, bool triangles);

// World-space centres of the object's polygons, or with fanTriangles of each
// polygon's fan triangles; centre i goes to the float3 record whose address
// is records[i].
void writeCentreRecords(BuiltGeometry& geometry, host::Ref<host::Object> object, const host::MeshView& mesh,
                        bool fanTriangles, const std::uint64_t* records);

// The 64-bit value the object's "oA" property holds in data.val and the word
// after it; 0 without one.
std::uint64_t otherObjectAddress(host::Ref<host::Object> object);

// The built-geometry buffers poured into the mesh, edges derived first; with
// a pool, on its threads.
void applyBuiltGeometry(BuiltGeometry& geometry, host::Ref<host::Mesh> mesh, runtime::WorkerPool* pool = nullptr);

// Takes a foreign, non-empty source into list, then writes each
// polygon's entry, resized to MPoly.totloop, into Mesh.mloopuv. The mesh is
// given as a reader may walk it (host::walkableMesh). With a pool, on its
// threads.
void setUV(UvList& list, const host::MeshView& mesh, const UvList* source, runtime::WorkerPool* pool = nullptr);

// Copies the hair keys' world_co (three floats each) into positions and
// gives the hair's length, printing each segment's and the running length.
float hairLength(host::Ref<host::ParticleData> particle, float* positions);

// Sets MPoly.mat_nr of every polygon of the first hairCount hairs whose
// material index (one per hair) is not -1 to that index's low 16 bits; a
// hair's polygons are its list in hairPolygons. The mesh is given as a
// reader may walk it (host::walkableMesh).
void applyMaterialIndices(const std::vector<int>& indices, const ListTable<int>& hairPolygons,
                          const host::MeshView& mesh, int hairCount);

}  // namespace sl::hair
