// The strips of one request read back from the strip mesh the library
// filled: what each strip is, and the mesh as plain data for the writers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/sample/call_order.h"
#include "tools/sample/obj_writer.h"
#include "tools/sample/strip_census.h"

namespace sl::sample {

// The request's strip mesh as arrays: its host mesh read back, or the arrays
// the plain exports gave. Throws std::runtime_error when it does not hold the
// built counts.
StripMeshData meshDataOf(const RequestResult& request);

// Throws std::runtime_error when the mesh does not hold the built counts or
// the index lists do not describe its strips.
StripCensus censusOf(const RequestResult& request);

// The strip mesh with its UVs and one polygon group per strip kind (kind - 1),
// and per-vertex normals.
ObjObject stripObject(const std::string& name, const RequestResult& request, const StripCensus& census);

// Each kind of strip has its band of U in the texture atlas and V runs along
// the hair inside it; throws std::runtime_error naming the object otherwise.
void checkUvBands(const ObjObject& object);

// Per vertex, the normalised sum of the normals of the polygons around it,
// each weighted by its area (Newell's normal); (0, 0, 1) where that sum
// vanishes.
std::vector<std::array<float, 3>> vertexNormals(const ObjObject& object);

// One material per strip kind, "strip_kind1" to "strip_kind4".
std::vector<ObjGroup> stripKindGroups();

}  // namespace sl::sample
