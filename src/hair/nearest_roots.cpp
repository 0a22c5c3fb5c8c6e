/*
 * Moves points into world space in place, reading the matrix once before the loop.
 */
#include "hair/nearest_roots.h"

#include "hair/object_geometry.h"

namespace sl::hair {

void carryByObjectMatrix(host::Ref<host::Object> object, std::span<float3> points) {
  if (!object) return;
  const mat4 obmat = worldMatrix(object);
  for (float3& p : points) p = mul_m4_v3(obmat, p);
}

}  // namespace sl::hair
