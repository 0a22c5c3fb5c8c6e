/*
 * Rebuilds the UV list from a mesh's UV layer by one of two routes: an entry per polygon, filled
 * in step with the corner numbers, or an entry per fan triangle. Both read coordinates through one
 * accessor that hides where the mesh stores them. The list is emptied before either route runs, so
 * a mesh with nothing to load leaves it empty.
 */
#include "mesh/uv_loading.h"

#include "diagnostics/console.h"
#include "mesh/mesh_queries.h"

namespace sl::mesh {
namespace F = host::fields;
using host::Ref;
using hair::UvCorner;

namespace {

// Integer division, so 10 gives 12 while 4 stays 4.
std::size_t withHeadroom(std::size_t n) { return n + n / 5; }

void reportNoEntries(int count) { consolef("★★Resize  无 VV iSize ＜ 1, iSize=%d", count); }

// From 4.0 on a UV map holds the coordinates alone.
UvCorner cornerUv(const host::MeshView& mesh, std::int32_t corner) {
  // Two floats per corner, so corner 3 is read from floats 6 and 7.
  if (mesh.attributes.uvs != nullptr) return {mesh.attributes.uvs[2 * corner], mesh.attributes.uvs[2 * corner + 1], 0};
  const Ref<host::MLoopUV> uv = mesh.loopUVs.at(corner);
  const float* co = uv.ptr(F::MLoopUV::uv);
  return {co[0], co[1], uv.get(F::MLoopUV::flag)};
}

void loadPolygonUvs(hair::UvList& list, CornerIndexTable& corners, const host::MeshView& mesh) {
  if (mesh.totpoly < 1) {
    reportNoEntries(mesh.totpoly);
    reportNoEntries(mesh.totpoly);
    return;
  }
  const auto lists = withHeadroom(static_cast<std::size_t>(mesh.totpoly));
  list.reserve(lists, static_cast<std::size_t>(mesh.totloop));
  corners.reserve(lists, static_cast<std::size_t>(mesh.totloop));
  std::uint32_t running = 0;
  for (int p = 0; p < mesh.totpoly; ++p) {
    const int start = host::faceStart(mesh, p);
    const auto n = static_cast<std::size_t>(host::faceSize(mesh, p));
    const std::span<UvCorner> uvs = list.appendFilled(n, UvCorner{0.0f, 0.0f, 0});
    const std::span<std::uint32_t> numbers = corners.appendFilled(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
      uvs[j] = cornerUv(mesh, start + static_cast<std::int32_t>(j));
      // Counts in polygon order, so a triangle and then a quad get 0 to 2 and 3 to 6, wherever
      // their corners start in the mesh.
      numbers[j] = running++;
    }
  }
}

void loadFanUvs(hair::UvList& list, const host::MeshView& mesh) {
  const int triangles = fanTriangleCount(mesh);
  if (triangles < 1) {
    reportNoEntries(triangles);
    return;
  }
  list.reserve(withHeadroom(static_cast<std::size_t>(triangles)), 3 * static_cast<std::size_t>(triangles));
  for (int p = 0; p < mesh.totpoly; ++p) {
    const int first = host::faceStart(mesh, p);
    // A quad gives corners 0, 1, 2 and 0, 2, 3; fewer than three corners give no triangle.
    for (int j = 2; j < host::faceSize(mesh, p); ++j) {
      list.append({cornerUv(mesh, first), cornerUv(mesh, first + j - 1), cornerUv(mesh, first + j)});
    }
  }
}

}  // namespace

void loadUvList(hair::UvList& list, CornerIndexTable& corners, const host::MeshView& mesh, bool fanTriangles) {
  list.clear();
  if (!host::holdsUvs(mesh)) {
    corners.clear();
    return;
  }
  if (fanTriangles) {
    loadFanUvs(list, mesh);
    return;
  }
  corners.clear();
  loadPolygonUvs(list, corners, mesh);
}

}  // namespace sl::mesh
