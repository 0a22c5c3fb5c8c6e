#include "mesh/uv_loading.h"

#include "diagnostics/console.h"
#include "mesh/mesh_queries.h"

namespace sl::mesh {
namespace F = host::fields;
using host::Ref;
using hair::UvCorner;

namespace {

std::size_t withHeadroom(std::size_t n) { return n + n / 5; }

void reportNoEntries(int count) { consolef("★★Resize  无 VV iSize ＜ 1, iSize=%d", count); }

UvCorner cornerUv(Ref<host::MLoopUV> uv) {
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
    const Ref<host::MPoly> poly = mesh.polys.at(p);
    const int start = poly.get(F::MPoly::loopstart);
    const auto n = static_cast<std::size_t>(poly.get(F::MPoly::totloop));
    const std::span<UvCorner> uvs = list.appendFilled(n, UvCorner{0.0f, 0.0f, 0});
    const std::span<std::uint32_t> numbers = corners.appendFilled(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
      uvs[j] = cornerUv(mesh.loopUVs.at(start + static_cast<std::ptrdiff_t>(j)));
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
    const Ref<host::MPoly> poly = mesh.polys.at(p);
    const Ref<host::MLoopUV> first = mesh.loopUVs.at(poly.get(F::MPoly::loopstart));
    for (int j = 2; j < poly.get(F::MPoly::totloop); ++j) {
      list.append({cornerUv(first), cornerUv(first.at(j - 1)), cornerUv(first.at(j))});
    }
  }
}

}  // namespace

void loadUvList(hair::UvList& list, CornerIndexTable& corners, const host::MeshView& mesh, bool fanTriangles) {
  list.clear();
  if (!mesh.loopUVs) {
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
