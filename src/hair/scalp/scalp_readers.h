// What the hair stages take from the scalp: its vertex positions and one
// vertex group's weights.
#pragma once

#include <vector>

#include "hair/scalp/scalp_mesh.h"
#include "math/vector.h"

namespace sl::hair {

// One position per scalp vertex, from the active shape key when the mesh has
// one, carried to world space by the scalp's matrix when world is set. A
// non-mesh object gives none (and a console line), as does a mesh object
// without a mesh or with a bad vertex array.
std::vector<float3> scalpVertexPositions(const ScalpMesh& scalp, bool world);

// Fills weights, one per scalp vertex, with the weights of the named vertex
// group (0 where a vertex is not in it). A missing name or group leaves
// weights as they were.
void 集1组点权(std::vector<float>& weights, const ScalpMesh& scalp, const char* groupName);

}  // namespace sl::hair
