/*
 * Gives a mesh's faces as two flat arrays: offsets, where each face begins, and the corner
 * vertices. Where the mesh already keeps them in that form they are borrowed, otherwise they are
 * built from its face records. A key of addresses and counts identifies the source arrays, so held
 * geometry can be compared with a mesh without laying out its faces.
 */
#include "hair/boundary/mesh_faces.h"

#include <algorithm>
#include <utility>

namespace sl::hair {

FaceArraysKey faceArraysKey(const host::MeshView& mesh) {
  const auto offsets = reinterpret_cast<std::uint64_t>(mesh.attributes.faceOffsets);
  const auto corners = reinterpret_cast<std::uint64_t>(mesh.attributes.cornerVerts);
  // The address of the records is used where the mesh has them, and that of the attribute array
  // otherwise.
  return {mesh.polys ? mesh.polys.addr() : offsets, mesh.loops ? mesh.loops.addr() : corners, mesh.totpoly,
          mesh.totloop};
}

MeshFaces::MeshFaces(const host::MeshView& mesh) {
  arrays_.key = faceArraysKey(mesh);
  if (mesh.totpoly <= 0) return;
  const auto faceCount = static_cast<std::size_t>(mesh.totpoly);
  if (mesh.attributes.faceOffsets != nullptr && mesh.attributes.cornerVerts != nullptr) {
    // The corner vertices are ints that a walkable view holds within the
    // vertex count: the same bits as the unsigned indices.
    arrays_.offsets = {mesh.attributes.faceOffsets, faceCount + 1};
    arrays_.corners = {reinterpret_cast<const std::uint32_t*>(mesh.attributes.cornerVerts),
                       static_cast<std::size_t>(mesh.totloop)};
    // Nothing is copied here, so the spans are valid only as long as the mesh's arrays.
    return;
  }
  // Face records name their corners by start and size, in any order: the
  // copy lays them out face after face.
  offsets_.reserve(faceCount + 1);
  corners_.reserve(static_cast<std::size_t>(std::max(mesh.totloop, 0)));
  offsets_.push_back(0);
  for (int f = 0; f < mesh.totpoly; ++f) {
    const int start = host::faceStart(mesh, f);
    // Faces of 4 and 3 corners give the offsets 0, 4, 7, wherever their records start.
    for (int c = 0; c < host::faceSize(mesh, f); ++c) corners_.push_back(host::cornerVert(mesh, start + c));
    offsets_.push_back(static_cast<std::int32_t>(corners_.size()));
  }
  arrays_.offsets = offsets_;
  arrays_.corners = corners_;
}

void MeshFaces::moveInto(std::vector<std::int32_t>& offsets, std::vector<std::uint32_t>& corners) {
  // Spans that point at the own vectors mean the arrays were built here and can be moved; borrowed
  // ones belong to the mesh and must be copied.
  if (arrays_.offsets.data() == offsets_.data() && !offsets_.empty()) {
    offsets = std::move(offsets_);
    corners = std::move(corners_);
  } else {
    offsets.assign(arrays_.offsets.begin(), arrays_.offsets.end());
    corners.assign(arrays_.corners.begin(), arrays_.corners.end());
  }
  offsets_ = {};
  corners_ = {};
  // The spans are emptied because their storage may have moved away; the key is kept.
  arrays_ = {{}, {}, arrays_.key};
}

void loadMeshPolygons(BuiltGeometry& geometry, const host::MeshView& mesh, bool triangles) {
  const MeshFaces faces(mesh);
  loadMeshPolygons(geometry, faces.arrays(), triangles);
}

bool holdsMeshPolygons(const BuiltGeometry& geometry, const host::MeshView& mesh, bool triangles) {
  return holdsMeshPolygons(geometry, faceArraysKey(mesh), triangles);
}

LoadedMesh loadedMeshOf(const host::MeshView& mesh, bool triangles, std::uint64_t revision) {
  return {faceArraysKey(mesh), triangles, revision};
}

}  // namespace sl::hair
