/*
 * Puts new strip positions into the strip's existing host mesh, in place. The object and its mesh
 * come first, then the vertex count, then the finite flag. Without a mesh view, with another count
 * or with the flag off, write returns before VertexPositions is made, so the mesh keeps its old
 * positions.
 */
#include "hair/boundary/strip_positions.h"

#include <optional>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "hair/boundary/object_geometry.h"
#include "runtime/pool_scan_ranges.h"

namespace sl::hair {
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "function_strandloom.MAIN";

std::optional<host::MeshView> stripMesh(Ref<host::Object> strip, runtime::WorkerPool& pool) {
  const char* function = SL_U8("ΔΔ毛发构建点面4");
  if (const char* fault = host::meshObjectFault(strip)) {
    SL_REPORT(function, "__", "◆", fault);
    return std::nullopt;
  }
  const host::CheckedMesh mesh = runtime::checkMeshOn(&pool, host::meshOfObject(strip));
  if (mesh.fault != nullptr) SL_REPORT(function, "__", "◆", mesh.fault);
  return mesh.view;
}

}  // namespace

void StripObjectPositions::write(runtime::WorkerPool& pool, std::span<const float3> vertices, bool finite,
                                 const ScalpSource& scalp) const {
  const Ref<host::Object> strip = strip_;
  const std::optional<host::MeshView> mesh = stripMesh(strip, pool);
  if (!mesh) return;
  const int count = static_cast<int>(vertices.size());
  // Only equal counts go on, since VertexPositions::write stops at the shorter one: 100 new
  // vertices on a mesh of 120 would move the first 100 and leave 20 old ones.
  if (mesh->totvert != count) {
    char stripName[kTextUnits];
    char scalpName[kTextUnits];
    consolef("ΧΧ新旧毛网点不同 oHair=  %s ,Ι新点序丅.size()=%d, mesh旧毛->totvert=%d, o头皮=  %s \n",
             s巜charU(objectName(strip), stripName), count, mesh->totvert, s巜charU(scalp.mesh().name.c_str(), scalpName));
    return;
  }
  // The caller supplies this flag; the vertices are not tested here.
  if (!finite) {
    char stripName[kTextUnits];
    consolef("★★ΔΔ毛发构建点面4: 点 非有限 (NaN/inf), 不写 %s\n", s巜charU(objectName(strip), stripName));
    return;
  }
  VertexPositions(strip, *mesh).write(vertices, &pool);
  consolef("  》》》》 没变  ");
  consolef("ΔΔ毛发构建点面4");
  consolef("\n");
}

}  // namespace sl::hair
