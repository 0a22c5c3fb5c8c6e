/*
 * Returns pointers into the host's own storage, testing present() first because using an absent
 * field throws.
 */
#include "host/object_matrix.h"

namespace sl::host {
namespace F = fields;

float* worldMatrixOf(Ref<Object> object) {
  if (F::Object::obmat.present()) return object.ptr(F::Object::obmat);
  const Ref<ObjectRuntime> runtime(object.get(F::Object::runtime));
  // Offsetting a null runtime would give a bad pointer that is not null.
  return runtime ? runtime.ptr(F::ObjectRuntime::object_to_world) : nullptr;
}

float* inverseWorldMatrixOf(Ref<Object> object) {
  if (F::Object::imat.present()) return object.ptr(F::Object::imat);
  const Ref<ObjectRuntime> runtime(object.get(F::Object::runtime));
  return runtime ? runtime.ptr(F::ObjectRuntime::world_to_object) : nullptr;
}

}  // namespace sl::host
