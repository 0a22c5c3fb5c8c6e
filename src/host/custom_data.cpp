/*
 * Finds the data address of one layer in a mesh's CustomData, by type alone or by type and name.
 * Both searches first reject a layer list with an unusable count or address, and give 0 when no
 * layer matches.
 */
#include "host/custom_data.h"

#include <cstring>

namespace sl::host {
namespace F = fields;

namespace {

Ref<CustomDataLayer> layerAt(Ref<CustomData> data, std::int32_t index) {
  return Ref<CustomDataLayer>(data.get(F::CustomData::layers)).at(index);
}

bool holds(Ref<CustomData> data, std::int32_t count) {
  return count > 0 && count <= kMaxLayers && data.get(F::CustomData::layers) != 0;
}

}  // namespace

addr_t activeLayerData(Ref<CustomData> data, LayerType type) {
  const std::int32_t count = data.get(F::CustomData::totlayer);
  if (!holds(data, count)) return 0;
  const auto wanted = static_cast<std::int32_t>(type);
  // The type map gives the first layer of each type; layers of one type sit
  // together, so the active one is that plus its offset, if still that type.
  const std::int32_t first = data.ptr(F::CustomData::typemap)[wanted];
  // The map's entry counts only if it points inside the list at a layer that really has the wanted
  // type.
  if (first < 0 || first >= count || layerAt(data, first).get(F::CustomDataLayer::type) != wanted) return 0;
  // With first 3 and active 1 this is layer 4; if 4 is past the end or of another type, layer 3 is
  // used.
  const std::int32_t active = first + layerAt(data, first).get(F::CustomDataLayer::active);
  const bool activeHolds =
      active >= first && active < count && layerAt(data, active).get(F::CustomDataLayer::type) == wanted;
  return layerAt(data, activeHolds ? active : first).get(F::CustomDataLayer::data);
}

addr_t namedLayerData(Ref<CustomData> data, LayerType type, const char* name) {
  const std::int32_t count = data.get(F::CustomData::totlayer);
  if (!holds(data, count)) return 0;
  const auto wanted = static_cast<std::int32_t>(type);
  // Counting the terminator makes the comparison cover whole names, so "uv" does not match
  // "uv_map".
  const std::size_t length = std::strlen(name) + 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const Ref<CustomDataLayer> layer = layerAt(data, i);
    if (layer.get(F::CustomDataLayer::type) != wanted) continue;
    const char* own = layer.ptr(F::CustomDataLayer::name);
    if (length <= 64 && std::memcmp(own, name, length) == 0) return layer.get(F::CustomDataLayer::data);
  }
  return 0;
}

}  // namespace sl::host
