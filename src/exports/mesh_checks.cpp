/*
 * Checks objects and meshes for the exports and reports what is wrong under the caller's function,
 * line and source name. reportScalpDamage goes through the other two checks in turn: first whether
 * the object has a mesh, then whether that mesh is whole. A fault is a text, and null means none.
 */
#include "exports/mesh_checks.h"

#include "diagnostics/report.h"
#include "exports/worker_pool_instance.h"
#include "host/host_values.h"
#include "runtime/pool_scan_ranges.h"

namespace sl {
namespace F = host::fields;

namespace {
// reportBox takes the line ahead of the function name, the reverse of the order used here.
void reportCondition(const char* condition, const char* functionU8, int line, const char* file) {
  reportBox("__", "◆", condition, line, functionU8, file);
}
}  // namespace

bool meshObjectGiven(host::Ref<host::Object> object, const char* functionU8, int line, const char* file) {
  const char* fault = host::meshObjectFault(object);
  if (fault != nullptr) reportCondition(fault, functionU8, line, file);
  return fault == nullptr;
}

host::MeshView reportMeshDamage(host::Ref<host::Mesh> mesh, const char* functionU8, int line, const char* file) {
  const host::CheckedMesh checked = runtime::checkMeshOn(&runtime::workerPoolG(), mesh);
  if (checked.fault != nullptr) reportCondition(checked.fault, functionU8, line, file);
  // The view is returned even when a fault was reported, so the caller can walk the part that
  // holds.
  return checked.view;
}

void reportScalpDamage(host::Ref<host::Object> scalp, const char* functionU8, int line, const char* file) {
  // An empty reference or another object type returns in silence. The reference is tested first
  // because reading the type needs a record.
  if (!scalp || scalp.get(F::Object::type) != host::kObjectMesh) return;
  // The mesh is fetched once the object is known to have one. Its view is dropped, as this check
  // exists for the report.
  if (meshObjectGiven(scalp, functionU8, line, file)) {
    reportMeshDamage(host::meshOfObject(scalp), functionU8, line, file);
  }
}

}  // namespace sl
