// The vertex selection of a mesh that keeps its elements as named attributes
// (4.0 on), printed as the vertex flags of the older builds are.
#pragma once

#include "host/records.h"

namespace sl::printing {

// Each vertex's ".select_vert" as it was (0 without the attribute, which only
// the host adds) and its x, selecting it where the attribute is there.
void printAndSetVertexSelection(host::Ref<host::Object> object);

}  // namespace sl::printing
