// Debug printing: host records, the hierarchy cache and pose-bone maps on
// the console, and whether the overlay's print allowance is left.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/mesh_checks.h"
#include "exports/overlay_state_instance.h"
#include "exports/scene_state_instance.h"
#include "printing/hierarchy_prints.h"
#include "printing/record_prints.h"
#include "runtime/export_guard.h"

namespace {
using sl::host::Ref;
using Object = Ref<sl::host::Object>;
constexpr char kSourceLabel[] = "exports/print_exports.cpp";
constexpr char kNoObject[] = "o 二二 Ψ0";

// The printers of a mesh read its vertices, edges and polygons; a damaged
// mesh is named once and they print the part that can be walked.
bool meshObjectReady(std::uint64_t object, const char* function) {
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_MESH_OBJECT_GIVEN(Object(object), function)) return false;
  SL_REPORT_MESH_DAMAGE(sl::host::meshOfObject(Object(object)), function);
  return true;
}
}  // namespace

SL_EXPORT void PTSKco(std::uint64_t object, std::int32_t index) {
  const char* function = "PTSKco";
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] { sl::printing::printShapeKeyBlock(Object(object), index); });
}

SL_EXPORT void PT另物名(std::uint64_t object) {
  const char* function = SL_U8("PT另物名");
  if (!meshObjectReady(object, function)) return;
  sl::guardedExport(function, [&] { sl::printing::printAndSetVertexFlags(Object(object)); });
}

SL_EXPORT void PT多边形(std::uint64_t object, std::uint64_t, std::uint64_t) {
  const char* function = SL_U8("PT多边形");
  if (!meshObjectReady(object, function)) return;
  sl::guardedExport(function, [&] { sl::printing::printMeshStart(Object(object)); });
}

SL_EXPORT void PT数组属性记录(std::uint64_t object) {
  const char* function = SL_U8("PT数组属性记录");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] { sl::printing::printArrayRecord(Object(object)); });
}

SL_EXPORT void PT物f44(std::uint64_t object, std::uint64_t) {
  const char* function = SL_U8("PT物f44");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] { sl::printing::printMatrixInverses(Object(object)); });
}

SL_EXPORT void ΔPTbpc(std::uint64_t channel) {
  const char* function = SL_U8("ΔPTbpc");
  if (!SL_RECORD_GIVEN(channel, function, "bpc 二二 Ψ0")) return;
  sl::guardedExport(function, [&] { sl::printing::printPoseChannel(Ref<sl::host::bPoseChannel>(channel)); });
}

SL_EXPORT std::int32_t ΔPT物体(std::uint64_t object) {
  const char* function = SL_U8("ΔPT物体");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return 0;
  return sl::guardedExport(function, 0, [&] { return sl::printing::printObjectPlacement(Object(object)); });
}

// Only the cache's own map is read: any other address could be anything.
SL_EXPORT void PTMoVpareBaseG凸(std::uint64_t map, std::uint64_t) {
  const char* function = SL_U8("PTMoVpareBaseG凸");
  if (map != Mo父VpareG巜()) {
    SL_REPORT(function, "__", "◆", "Mo != Mo父VpareG巜()");
    return;
  }
  sl::guardedExport(function, [] { sl::printing::printHierarchyCache(sl::scene::hierarchyCacheG.Mo父VpareG); });
}

// A pose-bone map is read only through a handle the library gave out, and
// it gives out none yet: every address is refused unread.
SL_EXPORT void PTMoVparePbG(std::uint64_t, std::uint64_t) {
  SL_REPORT(SL_U8("PTMoVparePbG"), "__", "◆", "Mo 非本库");
}

SL_EXPORT std::int32_t iΔ打印次数() { return sl::overlay::overlayListsG.printAllowance > 0 ? 1 : 0; }
