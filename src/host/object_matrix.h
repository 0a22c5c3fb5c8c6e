// The world matrix of an object and its inverse (column-major, 16 floats),
// where each build keeps them: in the Object up to 3.4 (obmat, imat), in the
// object's runtime data from 4.0 on (object_to_world, world_to_object).
#pragma once

#include "host/records.h"

namespace sl::host {

// Null for an object of a later build without runtime data (one the host has
// not set up yet).
float* worldMatrixOf(Ref<Object> object);
float* inverseWorldMatrixOf(Ref<Object> object);

}  // namespace sl::host
