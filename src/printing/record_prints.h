// Host records printed to the console for inspection while the add-on is
// developed: shape-key data, vertex flags, the start of a mesh, an ID
// property array, an object's matrices and a pose channel. The callers have
// checked the records they pass.
#pragma once

#include <cstdint>

#include "host/records.h"

namespace sl::printing {

// Every float of the object's key block of that index (3 per element), one
// line each; nothing without the block or its data. An object whose data is
// not of the kind its type names (a mesh under a curve object) prints its
// type as a wrong one and nothing else.
void printShapeKeyBlock(host::Ref<host::Object> object, int index);

// Each vertex's MVert.flag as it was and its x, setting the flag to 1.
void printAndSetVertexFlags(host::Ref<host::Object> object);

// The mesh's counts, then what exists of: the first vertex's x and y with
// the second's z, the second edge, the first polygon.
void printMeshStart(host::Ref<host::Object> object);

// The elements of the "test" array in the object's "f_oA" group.
void printArrayRecord(host::Ref<host::Object> object);

// Object.obmat, Object.imat and the Gauss-Jordan inverse of obmat, partial
// when a zero pivot stops the elimination.
void printMatrixInverses(host::Ref<host::Object> object);

// The channel's pose-matrix translation, pose_head and pose_tail.
void printPoseChannel(host::Ref<host::bPoseChannel> channel);

// Object.loc and Object.obmat column by column; gives the byte count of the
// closing line.
int printObjectPlacement(host::Ref<host::Object> object);

}  // namespace sl::printing
