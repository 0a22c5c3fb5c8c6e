// Mesh element arrays where each served build keeps them.
#include <algorithm>
#include <cstring>

#include "host/custom_data.h"
#include "host/mesh_view.h"
#include "support/host_builders.h"

namespace sl::hostbuild {
namespace F = host::fields;
using host::LayerType;

namespace {

// Pairs the layer type of an element array with the function that picks its CustomData block from
// a mesh. The type is needed as well as the block, because two arrays can share one block: loops
// and UVs both live in ldata, vertices and deform weights both in vdata.
struct ArrayHome {
  LayerType type;
  Ref<host::CustomData> (*data)(Ref<host::Mesh>);
};

// Gives the layer route used by setMeshArray and meshArray; attributeHomeOf also borrows its block
// choice. The lambdas capture nothing, which is what lets them convert to the plain function
// pointer in ArrayHome.
ArrayHome homeOf(MeshArray array) {
  const auto vdata = [](Ref<host::Mesh> m) { return m.sub(F::Mesh::vdata); };
  const auto edata = [](Ref<host::Mesh> m) { return m.sub(F::Mesh::edata); };
  const auto pdata = [](Ref<host::Mesh> m) { return m.sub(F::Mesh::pdata); };
  const auto ldata = [](Ref<host::Mesh> m) { return m.sub(F::Mesh::ldata); };
  switch (array) {
    case MeshArray::vertices:
      return {LayerType::vertices, vdata};
    case MeshArray::edges:
      return {LayerType::edges, edata};
    case MeshArray::polygons:
      return {LayerType::polygons, pdata};
    case MeshArray::loops:
      return {LayerType::loops, ldata};
    case MeshArray::uvs:
      return {LayerType::uvs, ldata};
    case MeshArray::deformVertices:
      return {LayerType::deformVertices, vdata};
  }
  // Reached only with a value cast from outside the enumerators, since each case returns.
  throw std::invalid_argument("unknown mesh array");
}

// Does no range check: i must lie below totlayer, because a block without layers may have no layer
// array at all.
Ref<host::CustomDataLayer> layerAt(Ref<host::CustomData> data, std::int32_t i) {
  return Ref<host::CustomDataLayer>(data.get(F::CustomData::layers)).at(i);
}

// The host keeps layers ordered by type and maps each type to its first
// layer (-1 for none).
void rebuildTypeMap(Ref<host::CustomData> data) {
  std::int32_t* typemap = data.ptr(F::CustomData::typemap);
  std::fill(typemap, typemap + host::kLayerTypeCount, -1);
  // Walks from the last layer to the first so that the lowest index of a type is written last and
  // wins. Layers of types 3, 3, 7 leave typemap[3] = 0 and typemap[7] = 2.
  for (std::int32_t i = data.get(F::CustomData::totlayer) - 1; i >= 0; --i) {
    typemap[layerAt(data, i).get(F::CustomDataLayer::type)] = i;
  }
}

// Inserts a layer by building a longer array and copying the old entries around the gap. The old
// array stays in the arena but no longer belongs to the mesh, so a layer ref taken before this
// call must not be used to change the mesh afterwards.
void addLayer(HostArena& arena, Ref<host::CustomData> data, LayerType type, addr_t array) {
  const std::int32_t count = data.get(F::CustomData::totlayer);
  const std::size_t layerSize = host::recordSize<host::CustomDataLayer>();
  const auto layers = arena.makeArray<host::CustomDataLayer>(static_cast<std::size_t>(count) + 1);
  // Ends at the first layer of a higher type. Equal types are passed over, so a new layer goes
  // behind its own kind and the first of that type stays first: adding type 5 to 1, 5, 9 gives at
  // = 2.
  std::int32_t at = 0;
  while (at < count && layerAt(data, at).get(F::CustomDataLayer::type) <= static_cast<std::int32_t>(type)) ++at;
  const auto bytes = [](Ref<host::CustomDataLayer> l) { return reinterpret_cast<char*>(l.addr()); };
  // With no layers yet there is no old array to copy from.
  if (count > 0) {
    const Ref<host::CustomDataLayer> old(data.get(F::CustomData::layers));
    std::memcpy(bytes(layers), bytes(old), static_cast<std::size_t>(at) * layerSize);
    // Entries from the gap onwards move up by one. With count 3 and at 1, one entry is copied
    // before the gap and two into slots 2 and 3; with at equal to count, zero bytes are copied.
    std::memcpy(bytes(layers.at(at + 1)), bytes(old.at(at)), static_cast<std::size_t>(count - at) * layerSize);
  }
  layers.at(at).set(F::CustomDataLayer::type, static_cast<std::int32_t>(type));
  layers.at(at).set(F::CustomDataLayer::data, array);
  data.set(F::CustomData::layers, layers.addr());
  data.set(F::CustomData::totlayer, count + 1);
  // The insertion shifted the index of each later layer, so the old map no longer holds.
  rebuildTypeMap(data);
}

addr_t legacyArray(Ref<host::Mesh> mesh, MeshArray array) {
  switch (array) {
    case MeshArray::vertices:
      return mesh.get(F::Mesh::mvert);
    case MeshArray::edges:
      return mesh.get(F::Mesh::medge);
    case MeshArray::polygons:
      return mesh.get(F::Mesh::mpoly);
    case MeshArray::loops:
      return mesh.get(F::Mesh::mloop);
    case MeshArray::uvs:
      return mesh.get(F::Mesh::mloopuv);
    case MeshArray::deformVertices:
      return mesh.get(F::Mesh::dvert);
  }
  return 0;
}

// Only the pointer changes; the element totals of the mesh are left to the caller.
void setLegacyArray(Ref<host::Mesh> mesh, MeshArray array, addr_t data) {
  switch (array) {
    case MeshArray::vertices:
      return mesh.set(F::Mesh::mvert, data);
    case MeshArray::edges:
      return mesh.set(F::Mesh::medge, data);
    case MeshArray::polygons:
      return mesh.set(F::Mesh::mpoly, data);
    case MeshArray::loops:
      return mesh.set(F::Mesh::mloop, data);
    case MeshArray::uvs:
      return mesh.set(F::Mesh::mloopuv, data);
    case MeshArray::deformVertices:
      return mesh.set(F::Mesh::dvert, data);
  }
}

// From 4.0 on: where each array lives as an attribute. The UV map is the
// active one of its type and the deform weights have no name.
struct AttributeHome {
  LayerType type;
  Ref<host::CustomData> (*data)(Ref<host::Mesh>);
  const char8_t* name;  // null: found by type
};

// Keeps the block that homeOf chose and replaces the type and name where the attribute layout
// differs.
AttributeHome attributeHomeOf(MeshArray array) {
  const ArrayHome legacy = homeOf(array);
  switch (array) {
    case MeshArray::vertices:
      return {LayerType::float3s, legacy.data, u8"position"};
    case MeshArray::edges:
      return {LayerType::int32Pairs, legacy.data, u8".edge_verts"};
    case MeshArray::loops:
      return {LayerType::int32s, legacy.data, u8".corner_vert"};
    case MeshArray::uvs:
      return {LayerType::float2s, legacy.data, nullptr};
    // Deform weights keep their type and are found by it. Polygons never get here from the two
    // callers, which handle the face offsets first.
    default:
      return {legacy.type, legacy.data, nullptr};
  }
}

// The index of the layer that holds an attribute, or -1.
std::int32_t attributeLayer(Ref<host::Mesh> mesh, const AttributeHome& home) {
  const Ref<host::CustomData> data = home.data(mesh);
  const auto wanted = static_cast<std::int32_t>(home.type);
  // The layer count is tested first because a new mesh is zero-filled: its typemap then reads 0
  // for each type, which would name layer 0 although none exists.
  const std::int32_t first = data.get(F::CustomData::totlayer) > 0 ? data.ptr(F::CustomData::typemap)[wanted] : -1;
  if (first < 0 || home.name == nullptr) return first;
  const auto name = reinterpret_cast<const char*>(home.name);
  // Layers of one type stand together, so the search starts at the first and stops at the next
  // type. The name has to decide because corner vertices and corner edges are both int32s layers
  // in ldata.
  for (std::int32_t i = first; i < data.get(F::CustomData::totlayer); ++i) {
    const Ref<host::CustomDataLayer> layer = layerAt(data, i);
    if (layer.get(F::CustomDataLayer::type) != wanted) break;
    if (std::strcmp(layer.ptr(F::CustomDataLayer::name), name) == 0) return i;
  }
  return -1;
}

void setAttributeArray(HostArena& arena, Ref<host::Mesh> mesh, MeshArray array, addr_t data) {
  // The face offsets are a plain pointer in Mesh, not a CustomData layer.
  if (array == MeshArray::polygons) return mesh.set(F::Mesh::poly_offset_indices, data);
  const AttributeHome home = attributeHomeOf(array);
  // An existing layer takes the new address even when it is 0, so clearing an array leaves its
  // layer in place without data.
  if (const std::int32_t at = attributeLayer(mesh, home); at >= 0) {
    layerAt(home.data(mesh), at).set(F::CustomDataLayer::data, data);
  } else if (home.name != nullptr) {
    addNamedLayer(arena, home.data(mesh), home.type, data, home.name);
  } else if (data != 0) {
    // The null test is made here because addLayer has none of its own, whereas addNamedLayer
    // ignores a null array itself.
    addLayer(arena, home.data(mesh), home.type, data);
  }
}

addr_t attributeArray(Ref<host::Mesh> mesh, MeshArray array) {
  if (array == MeshArray::polygons) return mesh.get(F::Mesh::poly_offset_indices);
  const AttributeHome home = attributeHomeOf(array);
  if (home.name == nullptr) return host::activeLayerData(home.data(mesh), home.type);
  const std::int32_t at = attributeLayer(mesh, home);
  return at < 0 ? 0 : layerAt(home.data(mesh), at).get(F::CustomDataLayer::data);
}

}  // namespace

void setMeshArray(HostArena& arena, Ref<host::Mesh> mesh, MeshArray array, addr_t data) {
  // The order of the tests picks the build's layout: Mesh pointers where mvert exists, then named
  // attributes, and otherwise typed CustomData layers. meshArray tests in the same order, so that
  // a read finds what was written.
  if (F::Mesh::mvert.present()) return setLegacyArray(mesh, array, data);
  if (host::meshesAsAttributes()) return setAttributeArray(arena, mesh, array, data);
  const ArrayHome home = homeOf(array);
  const Ref<host::CustomData> layers = home.data(mesh);
  const std::int32_t first = layers.ptr(F::CustomData::typemap)[static_cast<std::int32_t>(home.type)];
  // A typemap entry counts only when there are layers, since the zero-filled map of a new mesh
  // would also give 0.
  if (layers.get(F::CustomData::totlayer) > 0 && first >= 0) {
    layerAt(layers, first).set(F::CustomDataLayer::data, data);
  } else if (data != 0) {
    addLayer(arena, layers, home.type, data);
  }
}

addr_t meshArray(Ref<host::Mesh> mesh, MeshArray array) {
  if (F::Mesh::mvert.present()) return legacyArray(mesh, array);
  if (host::meshesAsAttributes()) return attributeArray(mesh, array);
  const ArrayHome home = homeOf(array);
  return host::activeLayerData(home.data(mesh), home.type);
}

std::size_t meshArrayBytes(MeshArray array, std::int32_t count) {
  // A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge size.
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  if (host::meshesAsAttributes()) {
    switch (array) {
      case MeshArray::vertices:
        return n * 3 * sizeof(float);
      case MeshArray::edges:
        return n * 2 * sizeof(std::int32_t);
      case MeshArray::polygons:
        // Three faces need four offsets, 16 bytes; no faces means no array, so the closing offset
        // is not counted either.
        return n == 0 ? 0 : (n + 1) * sizeof(std::int32_t);
      case MeshArray::loops:
        return n * sizeof(std::int32_t);
      case MeshArray::uvs:
        return n * 2 * sizeof(float);
      case MeshArray::deformVertices:
        return n * host::recordSize<host::MDeformVert>();
    }
  }
  switch (array) {
    case MeshArray::vertices:
      return n * host::recordSize<host::MVert>();
    case MeshArray::edges:
      return n * host::recordSize<host::MEdge>();
    case MeshArray::polygons:
      return n * host::recordSize<host::MPoly>();
    case MeshArray::loops:
      return n * host::recordSize<host::MLoop>();
    case MeshArray::uvs:
      return n * host::recordSize<host::MLoopUV>();
    case MeshArray::deformVertices:
      return n * host::recordSize<host::MDeformVert>();
  }
  return 0;
}

void addNamedLayer(HostArena& arena, Ref<host::CustomData> data, LayerType type, addr_t array, std::u8string_view name) {
  if (array == 0) return;
  addLayer(arena, data, type, array);
  // addLayer sorts the new layer in and does not return its slot, so it is found again by its data
  // address. The array must therefore not already back another layer of this block, which would be
  // renamed too.
  for (std::int32_t i = 0; i < data.get(F::CustomData::totlayer); ++i) {
    if (layerAt(data, i).get(F::CustomDataLayer::data) == array) setText(layerAt(data, i), F::CustomDataLayer::name, name);
  }
}

addr_t addPolygonSelection(HostArena& arena, Ref<host::Mesh> mesh) {
  if (!F::Mesh::pdata.present()) return 0;
  // The length comes from totpoly, so the mesh must have its totals before the selection is added.
  const auto count = static_cast<std::size_t>(mesh.get(F::Mesh::totpoly));
  const auto selection = reinterpret_cast<addr_t>(arena.makeValues<std::uint8_t>(count));
  const Ref<host::CustomData> layers = mesh.sub(F::Mesh::pdata);
  addLayer(arena, layers, LayerType::booleans, selection);
  for (std::int32_t i = 0; i < layers.get(F::CustomData::totlayer); ++i) {
    if (layerAt(layers, i).get(F::CustomDataLayer::data) == selection) {
      setText(layerAt(layers, i), F::CustomDataLayer::name, u8".select_poly");
    }
  }
  return selection;
}

addr_t addVertexSelection(HostArena& arena, Ref<host::Mesh> mesh) {
  if (!host::meshesAsAttributes()) return 0;
  const auto count = static_cast<std::size_t>(mesh.get(F::Mesh::totvert));
  // One zero byte per vertex, read as false: nothing starts selected. totvert must already be set.
  const auto selection = reinterpret_cast<addr_t>(arena.makeValues<std::uint8_t>(count));
  addNamedLayer(arena, mesh.sub(F::Mesh::vdata), LayerType::booleans, selection, u8".select_vert");
  return selection;
}

}  // namespace sl::hostbuild
