// The element layers of a mesh. From 3.4 on a mesh keeps its vertices,
// edges, polygons, corners, UVs and deform weights in CustomData layers
// (Mesh.vdata, edata, pdata, ldata), found by layer type, and from 4.0 on as
// named attributes, found by type and name; 2.80 keeps them behind the Mesh's
// own array pointers.
#pragma once

#include <cstdint>

#include "host/records.h"

namespace sl::host {

// The host's CustomData layer types that the library reads.
enum class LayerType : std::int32_t {
  vertices = 0,        // MVert
  deformVertices = 2,  // MDeformVert
  edges = 3,           // MEdge
  uvs = 16,            // MLoopUV
  polygons = 25,       // MPoly
  loops = 26,          // MLoop
  booleans = 50,       // bool, one byte per element (CD_PROP_BOOL)
  // The generic attributes that hold a mesh's elements from 4.0 on.
  int32s = 11,      // CD_PROP_INT32
  int32Pairs = 46,  // CD_PROP_INT32_2D
  float3s = 48,     // CD_PROP_FLOAT3
  float2s = 49,     // CD_PROP_FLOAT2: the UV maps
};

// The number of layer types the host's type map holds (CustomData.typemap).
inline constexpr std::int32_t kLayerTypeCount = 52;

// A layer list longer than this is damaged: no mesh holds that many.
inline constexpr std::int32_t kMaxLayers = 4096;

// The data of the active layer of a type (the first layer of the type plus
// its `active` index, as the host picks the active UV map), or 0 when the
// data holds no such layer or its layer list is damaged.
addr_t activeLayerData(Ref<CustomData> data, LayerType type);

// The data of the layer of a type with that name (the host keeps generic
// attributes such as ".select_poly" so), or 0 when there is none.
addr_t namedLayerData(Ref<CustomData> data, LayerType type, const char* name);

}  // namespace sl::host
