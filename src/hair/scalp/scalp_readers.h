// Scalp data taken out of the host: vertex positions, one vertex group's
// weights and shape-key blocks.
#pragma once

#include <vector>

#include "host/records.h"
#include "math/vector.h"

namespace sl::hair {

// One position per mesh vertex, from the active shape key when the mesh has
// one, carried to world space by Object.obmat when world is set. A non-mesh
// object gives none (and a console line), as does a mesh object without a
// mesh or with a bad vertex array.
std::vector<float3> scalpVertexPositions(host::Ref<host::Object> scalp, bool world);

// Fills weights, one per scalp vertex, with the weights of the named vertex
// group (0 where a vertex is not in it). A missing name or group leaves
// weights as they were.
void 集1组点权(std::vector<float>& weights, host::Ref<host::Object> scalp, const char* groupName);

// The reference block for index -2, block n of the object's shape key for
// n >= 0, else null.
host::Ref<host::KeyBlock> getKeyBlock(host::Ref<host::Object> object, const int* index);

// The object's name without its two-letter type code, in UTF-8.
const char* objectName(host::Ref<host::Object> object);

}  // namespace sl::hair
