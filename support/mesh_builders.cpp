// Objects, meshes, vertex groups and shape keys.
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "host/mesh_view.h"
#include "host/object_matrix.h"
#include "support/host_builders.h"

namespace sl::hostbuild {
namespace F = host::fields;
using host::LayerType;

namespace {

// The product is formed in double from the left, so k / n is never an integer division. Point 1 of
// 4 lies at a quarter turn, near (0, radius, 0).
Vec3 onCircle(int k, int n, float radius) {
  const double angle = 2.0 * std::numbers::pi * k / n;
  return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle)), 0.0f};
}

void copyVec(const float* from, std::size_t n, float* to) { std::copy(from, from + n, to); }

// The edges a mesh's faces imply, and the edge from each corner to the next.
struct Topology {
  // Each edge keeps the direction in which a face first walked it.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  // One entry per corner, counted on through the faces in order, so the running corner number of
  // the writers indexes it directly.
  std::vector<std::uint32_t> loopEdges;
};

// Walks each face's corners and numbers an edge when it is first met. Faces {0,1,2} and {2,1,3}
// give the edges (0,1), (1,2), (2,0), (1,3), (3,2) and the corner edges 0, 1, 2, 1, 3, 4.
Topology topologyOf(const MeshShape& shape) {
  Topology t;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> edgeIndex;
  for (const auto& face : shape.faces) {
    for (std::size_t i = 0; i < face.size(); ++i) {
      const std::uint32_t a = face[i];
      // The remainder joins the last corner back to the first, closing the face.
      const std::uint32_t b = face[(i + 1) % face.size()];
      if (std::max(a, b) >= shape.positions.size()) throw std::out_of_range("face corner is not a vertex");
      // The key holds the smaller vertex first, so neighbours that walk an edge in opposite
      // directions find the same entry. The edge count before insertion is the new index; for a
      // known edge try_emplace leaves the stored one untouched.
      const auto [it, added] =
          edgeIndex.try_emplace({std::min(a, b), std::max(a, b)}, static_cast<std::uint32_t>(t.edges.size()));
      if (added) t.edges.emplace_back(a, b);
      t.loopEdges.push_back(it->second);
    }
  }
  return t;
}

void writeVertices(HostArena& arena, Ref<host::Mesh> mesh, const std::vector<Vec3>& positions) {
  const auto verts = arena.makeArray<host::MVert>(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) copyVec(positions[i].data(), 3, verts.at(i).ptr(F::MVert::co));
  // An empty mesh passes a null address here, and setMeshArray then adds no layer.
  setMeshArray(arena, mesh, MeshArray::vertices, verts.addr());
  mesh.set(F::Mesh::totvert, static_cast<std::int32_t>(positions.size()));
}

void writeEdges(HostArena& arena, Ref<host::Mesh> mesh, const Topology& topology) {
  const auto edges = arena.makeArray<host::MEdge>(topology.edges.size());
  for (std::size_t i = 0; i < topology.edges.size(); ++i) {
    edges.at(i).set(F::MEdge::v1, topology.edges[i].first);
    edges.at(i).set(F::MEdge::v2, topology.edges[i].second);
  }
  setMeshArray(arena, mesh, MeshArray::edges, edges.addr());
  mesh.set(F::Mesh::totedge, static_cast<std::int32_t>(topology.edges.size()));
}

// From 4.0 on: the named attributes and the face offsets, as the host
// keeps them; null arrays for no elements.
template <class T>
T* valuesFor(HostArena& arena, std::size_t n) {
  // A null result matters to addNamedLayer, which adds no layer for it.
  return n == 0 ? nullptr : arena.makeValues<T>(n);
}

// Pointers to the arena's zero-filled arrays, handed back so that writeAttributes can fill them in
// place. A pointer is null where its element count is 0.
struct AttributeArrays {
  float* positions;
  std::int32_t* edgeVerts;
  // One entry more than there are faces; the last is the total corner count.
  std::int32_t* faceOffsets;
  std::int32_t* cornerVerts;
  std::int32_t* cornerEdges;
};

// Lays out the attributes and totals for both makeMesh, which fills the arrays afterwards, and
// makeSizedMesh, which leaves them zeroed. The counts must not be negative.
AttributeArrays addAttributes(HostArena& arena, Ref<host::Mesh> mesh, int vertices, int edges, int corners, int faces) {
  // Widening each count before it is multiplied keeps 3 * vertices from overflowing int.
  const auto n = [](int count) { return static_cast<std::size_t>(count); };
  const AttributeArrays a{valuesFor<float>(arena, 3 * n(vertices)), valuesFor<std::int32_t>(arena, 2 * n(edges)),
                          valuesFor<std::int32_t>(arena, faces == 0 ? 0 : n(faces) + 1),
                          valuesFor<std::int32_t>(arena, n(corners)), valuesFor<std::int32_t>(arena, n(corners))};
  const auto add = [&](auto data, LayerType type, const void* array, std::u8string_view name) {
    addNamedLayer(arena, mesh.sub(data), type, reinterpret_cast<addr_t>(array), name);
  };
  add(F::Mesh::vdata, LayerType::float3s, a.positions, u8"position");
  add(F::Mesh::edata, LayerType::int32Pairs, a.edgeVerts, u8".edge_verts");
  add(F::Mesh::ldata, LayerType::int32s, a.cornerVerts, u8".corner_vert");
  // Has the same type and block as the corner vertices, so only the name tells the two layers
  // apart.
  add(F::Mesh::ldata, LayerType::int32s, a.cornerEdges, u8".corner_edge");
  mesh.set(F::Mesh::poly_offset_indices, reinterpret_cast<addr_t>(a.faceOffsets));
  mesh.set(F::Mesh::totvert, std::int32_t{vertices});
  mesh.set(F::Mesh::totedge, std::int32_t{edges});
  mesh.set(F::Mesh::totloop, std::int32_t{corners});
  mesh.set(F::Mesh::totpoly, std::int32_t{faces});
  return a;
}

void writeAttributes(HostArena& arena, Ref<host::Mesh> mesh, const MeshShape& shape, const Topology& topology) {
  const auto count = [](std::size_t n) { return static_cast<int>(n); };
  const AttributeArrays a = addAttributes(arena, mesh, count(shape.positions.size()), count(topology.edges.size()),
                                          count(topology.loopEdges.size()), count(shape.faces.size()));
  for (std::size_t i = 0; i < shape.positions.size(); ++i) copyVec(shape.positions[i].data(), 3, a.positions + 3 * i);
  for (std::size_t i = 0; i < topology.edges.size(); ++i) {
    a.edgeVerts[2 * i] = static_cast<std::int32_t>(topology.edges[i].first);
    a.edgeVerts[2 * i + 1] = static_cast<std::int32_t>(topology.edges[i].second);
  }
  // Runs on across the faces without resetting, since corners are stored back to back.
  std::int32_t corner = 0;
  for (std::size_t f = 0; f < shape.faces.size(); ++f) {
    // A quad followed by a triangle gives the offsets 0, 4 and, from the closing entry, 7. A
    // face's size is the difference of two neighbouring offsets.
    a.faceOffsets[f] = corner;
    for (const std::uint32_t v : shape.faces[f]) {
      a.cornerVerts[corner] = static_cast<std::int32_t>(v);
      a.cornerEdges[corner] = static_cast<std::int32_t>(topology.loopEdges[static_cast<std::size_t>(corner)]);
      ++corner;
    }
  }
  // Without faces the offset array is null and takes no closing entry.
  if (!shape.faces.empty()) a.faceOffsets[shape.faces.size()] = corner;
}

void writeFaces(HostArena& arena, Ref<host::Mesh> mesh, const MeshShape& shape, const Topology& topology) {
  const auto polys = arena.makeArray<host::MPoly>(shape.faces.size());
  const auto loops = arena.makeArray<host::MLoop>(topology.loopEdges.size());
  // Is both the next free loop and, at the top of each round, the first corner of the face. A quad
  // and a triangle get (0, 4) and (4, 3) as start and count, and the final value 7 becomes
  // totloop.
  std::int32_t loopstart = 0;
  for (std::size_t f = 0; f < shape.faces.size(); ++f) {
    const auto& face = shape.faces[f];
    polys.at(f).set(F::MPoly::loopstart, loopstart);
    polys.at(f).set(F::MPoly::totloop, static_cast<std::int32_t>(face.size()));
    for (const std::uint32_t v : face) {
      loops.at(loopstart).set(F::MLoop::v, v);
      loops.at(loopstart).set(F::MLoop::e, topology.loopEdges[static_cast<std::size_t>(loopstart)]);
      ++loopstart;
    }
  }
  setMeshArray(arena, mesh, MeshArray::polygons, polys.addr());
  mesh.set(F::Mesh::totpoly, static_cast<std::int32_t>(shape.faces.size()));
  setMeshArray(arena, mesh, MeshArray::loops, loops.addr());
  mesh.set(F::Mesh::totloop, loopstart);
}

Ref<host::Object> makeObjectOfType(HostArena& arena, std::u8string_view name, std::int16_t type, addr_t data) {
  const auto object = makeObjectRecord(arena, name);
  object.set(F::Object::type, type);
  object.set(F::Object::data, data);
  return object;
}

// The inverse of an affine matrix: the inverse 3x3 part from its cofactors
// (cyclic indices carry the signs), then the translation moved back by it.
Mat4 affineInverse(const Mat4& m) {
  // Reads by row and column from column-major storage: row 1 of column 3 is element 13.
  const auto a = [&](int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; };
  Mat4 inv{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int c1 = (c + 1) % 3, c2 = (c + 2) % 3, r1 = (r + 1) % 3, r2 = (r + 2) % 3;
      // The cofactor of element (c, r) is stored at row r, column c, so the result is already
      // transposed. For r = c = 0 it is a(1,1) * a(2,2) - a(1,2) * a(2,1).
      inv[static_cast<std::size_t>(c * 4 + r)] = a(c1, r1) * a(c2, r2) - a(c1, r2) * a(c2, r1);
    }
  }
  // The first row times the matching cofactors. It must be taken before the division below changes
  // them, and it must not be zero.
  const float det = a(0, 0) * inv[0] + a(0, 1) * inv[1] + a(0, 2) * inv[2];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) inv[static_cast<std::size_t>(c * 4 + r)] /= det;
  }
  for (int r = 0; r < 3; ++r) {
    float moved = 0.0f;
    // The translation is turned by the inverse 3x3 part and then negated: with an identity part,
    // an offset of (1, 2, 3) becomes (-1, -2, -3).
    for (int c = 0; c < 3; ++c) moved += inv[static_cast<std::size_t>(c * 4 + r)] * m[static_cast<std::size_t>(12 + c)];
    inv[static_cast<std::size_t>(12 + r)] = -moved;
  }
  inv[15] = 1.0f;
  return inv;
}

// Guards the cast of the untyped data address: a curve object or an empty throws instead of being
// read as a mesh.
Ref<host::Mesh> meshOf(Ref<host::Object> object) {
  if (object.get(F::Object::type) != kObjectMesh) throw std::invalid_argument("not a mesh object");
  return Ref<host::Mesh>(object.get(F::Object::data));
}

// Appends without looking for an earlier entry of the same group, so a vertex listed twice gets
// two weights.
void addDeformWeight(HostArena& arena, Ref<host::Mesh> mesh, std::uint32_t vertex, std::int32_t group, float weight) {
  const auto totvert = static_cast<std::uint32_t>(mesh.get(F::Mesh::totvert));
  if (vertex >= totvert) throw std::out_of_range("vertex group member is not a vertex");
  // The first weight on the mesh makes one zeroed entry per vertex; vertices outside the group
  // keep totweight 0.
  if (meshArray(mesh, MeshArray::deformVertices) == 0) {
    setMeshArray(arena, mesh, MeshArray::deformVertices, arena.makeArray<host::MDeformVert>(totvert).addr());
  }
  const auto dv = Ref<host::MDeformVert>(meshArray(mesh, MeshArray::deformVertices)).at(vertex);
  // The host keeps a vertex's weights in one array: grow it by one entry.
  const auto count = static_cast<std::size_t>(dv.get(F::MDeformVert::totweight));
  const auto weights = arena.makeArray<host::MDeformWeight>(count + 1);
  // A vertex without weights has no old array to copy.
  if (count > 0) {
    std::memcpy(reinterpret_cast<void*>(weights.addr()), reinterpret_cast<const void*>(dv.get(F::MDeformVert::dw)),
                count * host::recordSize<host::MDeformWeight>());
  }
  weights.at(count).set(F::MDeformWeight::def_nr, group);
  weights.at(count).set(F::MDeformWeight::weight, weight);
  dv.set(F::MDeformVert::dw, weights.addr());
  dv.set(F::MDeformVert::totweight, static_cast<std::int32_t>(count + 1));
}

template <class Data, host::Offsets O>
Ref<host::Key> keyIn(HostArena& arena, Ref<Data> data, host::Field<Data, addr_t, O> field) {
  // Stores the new Key in the data-block at once, so later shape keys of the same mesh or curve
  // find it and share it.
  if (data.get(field) == 0) data.set(field, makeDataBlock<host::Key>(arena, u8"Key").addr());
  return Ref<host::Key>(data.get(field));
}

// The Key of a mesh or curve object's data, made when it has none.
Ref<host::Key> shapeKeyOf(HostArena& arena, Ref<host::Object> object) {
  if (object.get(F::Object::type) == kObjectCurve) {
    return keyIn(arena, Ref<host::Curve>(object.get(F::Object::data)), F::Curve::key);
  }
  // Object types other than curve and mesh are rejected by the check in meshOf.
  return keyIn(arena, meshOf(object), F::Mesh::key);
}

}  // namespace

MeshShape gridShape(int columns, int rows, float cell) {
  MeshShape shape;
  // Both bounds are inclusive because a row of quads needs one more vertex than it has quads: 2 x
  // 1 quads take 6 vertices.
  for (int y = 0; y <= rows; ++y) {
    for (int x = 0; x <= columns; ++x) {
      shape.positions.push_back({static_cast<float>(x) * cell, static_cast<float>(y) * cell, 0.0f});
    }
  }
  const auto index = [&](int x, int y) { return static_cast<std::uint32_t>(y * (columns + 1) + x); };
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      // Goes round counter-clockwise from the lower left corner. In a grid of 2 columns the first
      // quad is 0, 1, 4, 3.
      shape.faces.push_back({index(x, y), index(x + 1, y), index(x + 1, y + 1), index(x, y + 1)});
    }
  }
  return shape;
}

MeshShape fanShape(int triangles, float radius) {
  MeshShape shape{{{0.0f, 0.0f, 0.0f}}, {}};
  for (int k = 0; k < triangles; ++k) {
    shape.positions.push_back(onCircle(k, triangles, radius));
    // Rim point k has index k + 1, after the centre. The remainder brings the last triangle back
    // to the first rim point: of 4 triangles, the last is {0, 4, 1}.
    shape.faces.push_back({0, static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>((k + 1) % triangles + 1)});
  }
  return shape;
}

MeshShape polygonShape(int corners, float radius) {
  // Starts with one face that has no corners yet, which the loop fills.
  MeshShape shape{{}, {{}}};
  for (int k = 0; k < corners; ++k) {
    shape.positions.push_back(onCircle(k, corners, radius));
    shape.faces[0].push_back(static_cast<std::uint32_t>(k));
  }
  return shape;
}

Ref<host::Mesh> makeMesh(HostArena& arena, const MeshShape& shape, std::u8string_view name) {
  const auto mesh = makeDataBlock<host::Mesh>(arena, name);
  // Throws std::out_of_range for a corner that names no vertex, before any element array is
  // written.
  const Topology topology = topologyOf(shape);
  if (host::meshesAsAttributes()) {
    writeAttributes(arena, mesh, shape, topology);
    return mesh;
  }
  writeVertices(arena, mesh, shape.positions);
  writeEdges(arena, mesh, topology);
  writeFaces(arena, mesh, shape, topology);
  return mesh;
}

Ref<host::MLoopUV> addLoopUVs(HostArena& arena, Ref<host::Mesh> mesh, const std::vector<Vec2>& uvs) {
  // The UV map holds two floats per corner, and the ref merely views its first pair through the
  // older record type.
  if (host::meshesAsAttributes()) return Ref<host::MLoopUV>(addUvMap(arena, mesh, uvs));
  const auto totloop = static_cast<std::size_t>(mesh.get(F::Mesh::totloop));
  // The check relies on totloop, so the loops must be in place before UVs are added.
  if (!uvs.empty() && uvs.size() != totloop) throw std::invalid_argument("one UV per loop");
  const auto loopUVs = arena.makeArray<host::MLoopUV>(totloop);
  // Runs zero times when no UVs were given, leaving the zeros from the arena.
  for (std::size_t i = 0; i < uvs.size(); ++i) copyVec(uvs[i].data(), 2, loopUVs.at(i).ptr(F::MLoopUV::uv));
  setMeshArray(arena, mesh, MeshArray::uvs, loopUVs.addr());
  return loopUVs;
}

float* addUvMap(HostArena& arena, Ref<host::Mesh> mesh, const std::vector<Vec2>& uvs) {
  const auto totloop = static_cast<std::size_t>(mesh.get(F::Mesh::totloop));
  if (!uvs.empty() && uvs.size() != totloop) throw std::invalid_argument("one UV per corner");
  float* map = valuesFor<float>(arena, 2 * totloop);
  for (std::size_t i = 0; i < uvs.size(); ++i) copyVec(uvs[i].data(), 2, map + 2 * i);
  // Adds a layer on each call and replaces none. A mesh without corners has a null map and gets no
  // layer.
  addNamedLayer(arena, mesh.sub(F::Mesh::ldata), LayerType::float2s, reinterpret_cast<addr_t>(map), u8"UVMap");
  return map;
}

std::int32_t* addMaterialIndices(HostArena& arena, Ref<host::Mesh> mesh) {
  const auto faces = static_cast<std::size_t>(mesh.get(F::Mesh::totpoly));
  // Null for a mesh without faces, in which case no layer is added and null is returned.
  auto* indices = valuesFor<std::int32_t>(arena, faces);
  addNamedLayer(arena, mesh.sub(F::Mesh::pdata), LayerType::int32s, reinterpret_cast<addr_t>(indices),
                u8"material_index");
  return indices;
}

Ref<host::Mesh> makeSizedMesh(HostArena& arena, int vertices, int edges, int loops, int polygons, bool withUVs,
                              std::u8string_view name) {
  // Tested before the counts are cast to std::size_t, where a negative one would ask for an
  // enormous array.
  if (std::min({vertices, edges, loops, polygons}) < 0) throw std::invalid_argument("negative element count");
  const auto n = [](int count) { return static_cast<std::size_t>(count); };
  const auto mesh = makeDataBlock<host::Mesh>(arena, name);
  if (host::meshesAsAttributes()) {
    addAttributes(arena, mesh, vertices, edges, loops, polygons);
    // Has to follow addAttributes, which sets the totloop that sizes the map.
    if (withUVs) addUvMap(arena, mesh);
    return mesh;
  }
  setMeshArray(arena, mesh, MeshArray::vertices, arena.makeArray<host::MVert>(n(vertices)).addr());
  setMeshArray(arena, mesh, MeshArray::edges, arena.makeArray<host::MEdge>(n(edges)).addr());
  setMeshArray(arena, mesh, MeshArray::loops, arena.makeArray<host::MLoop>(n(loops)).addr());
  setMeshArray(arena, mesh, MeshArray::polygons, arena.makeArray<host::MPoly>(n(polygons)).addr());
  mesh.set(F::Mesh::totvert, std::int32_t{vertices});
  mesh.set(F::Mesh::totedge, std::int32_t{edges});
  mesh.set(F::Mesh::totloop, std::int32_t{loops});
  mesh.set(F::Mesh::totpoly, std::int32_t{polygons});
  // Comes after the totals for the same reason: addLoopUVs reads totloop.
  if (withUVs) addLoopUVs(arena, mesh);
  return mesh;
}

Ref<host::Object> makeObjectRecord(HostArena& arena, std::u8string_view name) {
  const auto object = makeDataBlock<host::Object>(arena, name);
  // From 4.0 on the world matrix lives in the object's runtime data.
  if (F::Object::runtime.present()) object.set(F::Object::runtime, arena.make<host::ObjectRuntime>().addr());
  // Must follow the runtime assignment above, because the matrices are written into that record
  // where the build has one.
  setWorldMatrix(object, kIdentity);
  return object;
}

Ref<host::Object> makeObject(HostArena& arena, std::u8string_view name, Ref<host::Mesh> mesh) {
  return makeObjectOfType(arena, name, kObjectMesh, mesh.addr());
}

Ref<host::Object> makeObject(HostArena& arena, std::u8string_view name, Ref<host::Curve> curve) {
  return makeObjectOfType(arena, name, kObjectCurve, curve.addr());
}

Ref<host::Object> makeMeshObject(HostArena& arena, std::u8string_view name, const MeshShape& shape) {
  // Object and mesh share the name; their ID codes, OB and ME, keep the stored names different.
  return makeObject(arena, name, makeMesh(arena, shape, name));
}

void setWorldMatrix(Ref<host::Object> object, const Mat4& obmat) {
  copyVec(obmat.data(), obmat.size(), host::worldMatrixOf(object));
  // Needs an invertible matrix; a singular one is written with setWorldMatrixAlone, which computes
  // no inverse.
  const Mat4 imat = affineInverse(obmat);
  copyVec(imat.data(), imat.size(), host::inverseWorldMatrixOf(object));
}

Mat4 worldMatrix(Ref<host::Object> object) {
  Mat4 m;
  const float* from = host::worldMatrixOf(object);
  std::copy(from, from + m.size(), m.begin());
  return m;
}

void setWorldMatrixAlone(Ref<host::Object> object, const Mat4& matrix) {
  copyVec(matrix.data(), matrix.size(), host::worldMatrixOf(object));
}

Mat4 translation(const Vec3& offset) {
  Mat4 m = kIdentity;
  // Elements 12 to 14 are the top three of the fourth column, where a column-major matrix keeps
  // its translation.
  std::copy(offset.begin(), offset.end(), m.begin() + 12);
  return m;
}

int addVertexGroup(HostArena& arena, Ref<host::Object> object, std::u8string_view name,
                   const std::vector<VertexWeight>& members) {
  const auto group = arena.make<host::bDeformGroup>();
  setText(group, F::bDeformGroup::name, name);
  int index = 0;
  if (F::Object::defbase.present()) {
    // The length before appending is the position the new group will take: with two groups present
    // it gets index 2.
    index = listLength(object.get(F::Object::defbase));
    appendToList(object, F::Object::defbase, group);
  } else {
    // In builds without defbase the names belong to the mesh, so the object must be a mesh object
    // even when no members are given.
    const Ref<host::Mesh> mesh = meshOf(object);
    index = listLength(mesh.get(F::Mesh::vertex_group_names));
    appendToList(mesh, F::Mesh::vertex_group_names, group);
  }
  // Weights refer to their group by this index, not by name, so the order of the list has to stay
  // as it is.
  for (const VertexWeight& m : members) addDeformWeight(arena, meshOf(object), m.vertex, index, m.weight);
  return index;
}

Ref<host::KeyBlock> addShapeKey(HostArena& arena, Ref<host::Object> object, const std::vector<Vec3>& positions) {
  const Ref<host::Key> key = shapeKeyOf(arena, object);
  const auto block = arena.make<host::KeyBlock>();
  // Three floats per position, packed. The number of positions is not compared with the vertices
  // of the mesh or the points of the curve.
  float* data = arena.makeValues<float>(3 * positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) copyVec(positions[i].data(), 3, data + 3 * i);
  block.set(F::KeyBlock::totelem, static_cast<std::int32_t>(positions.size()));
  block.set(F::KeyBlock::data, reinterpret_cast<addr_t>(data));
  // Only the first block becomes the reference; later ones leave it alone.
  if (key.get(F::Key::refkey) == 0) key.set(F::Key::refkey, block.addr());
  const int index = listLength(key.get(F::Key::block));
  appendToList(key, F::Key::block, block);
  // shapenr counts from 1, so the third block, at list index 2, is stored as 3.
  object.set(F::Object::shapenr, static_cast<std::int16_t>(index + 1));
  return block;
}

}  // namespace sl::hostbuild
