// Vectors and matrices copied out of and into the float arrays of host
// records and caller buffers, which promise no more than float alignment.
#pragma once

#include <cstring>

#include "host/object_matrix.h"
#include "host/records.h"
#include "math/matrix.h"

namespace sl::armature {

template <class T>
T loadFloats(const float* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
void storeFloats(float* p, const T& v) {
  std::memcpy(p, &v, sizeof v);
}

// A point or direction held in a float[3] field of a host record.
template <class Rec, class Field>
float3 pointOf(host::Ref<Rec> record, Field field) {
  return loadFloats<float3>(record.ptr(field));
}

template <class Rec, class Field>
void setPoint(host::Ref<Rec> record, Field field, const float3& p) {
  storeFloats(record.ptr(field), p);
}

// The rotation and scale part of an affine matrix.
inline mat3 upperLeft(const mat4& m) {
  mat3 r;
  for (int c = 0; c < 3; ++c) setColumn(r, c, column(m, c));
  return r;
}

}  // namespace sl::armature
