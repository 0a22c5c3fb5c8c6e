/*
 * Collects a host mesh's counts and array addresses into one MeshView, whichever way the active
 * build stores them, and checks that view before it is walked. meshArrays picks the source without
 * checking it; checkMesh then tests what the intended walk needs and gives back a view reduced to
 * that, with the first fault as text. Long scans can be split over ranges without changing which
 * fault is reported. The last functions lead from an object to its mesh and its vertex groups.
 */
#include "host/mesh_view.h"

#include <cstring>
#include <exception>
#include <vector>

#include "host/custom_data.h"
#include "host/host_values.h"

namespace sl::host {
namespace F = fields;

namespace {

// A missing array is a fault only when the count promises vertices, so an empty mesh passes.
const char* vertexFault(const MeshView& m) {
  if (m.totvert < 0) return "me->totvert ＜ 0";
  if (m.totvert > 0 && !holdsVertices(m)) return "me->mvert 二二 Ψ0";
  return nullptr;
}

// The fault of the first item below count that faultAt finds one in, or
// null; with ranges the items are scanned split over them. An exception
// escapes as from the scan in order: only when no item before it has a
// fault.
template <class FaultAt>
const char* firstFault(std::int32_t count, const ScanRanges* ranges, const FaultAt& faultAt) {
  if (ranges == nullptr || count <= 0) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (const char* fault = faultAt(i)) return fault;
    }
    return nullptr;
  }
  const auto items = static_cast<std::size_t>(count);
  struct Found {
    const char* fault = nullptr;
    std::exception_ptr error;
  };
  // One slot per range: each task writes only its own, so the slots need no lock.
  std::vector<Found> found(ranges->rangeCount(items));
  ranges->run(items, [&](std::size_t r, std::size_t begin, std::size_t end) {
    try {
      for (std::size_t i = begin; i < end; ++i) {
        if (const char* fault = faultAt(static_cast<std::int32_t>(i))) {
          found[r].fault = fault;
          return;
        }
      }
    } catch (...) {
      // Held back here so that the calling thread can rethrow it in its place in the item order.
      found[r].error = std::current_exception();
    }
  });
  // Slots are read in range order, not in order of finishing: a fault at item 10 in range 0 wins
  // over one at item 900 in range 3.
  for (const Found& f : found) {
    if (f.error) std::rethrow_exception(f.error);
    if (f.fault != nullptr) return f.fault;
  }
  return nullptr;
}

// Every polygon's corners lie in the loop array, summed in 64 bits so that no
// count from the host can wrap past the test.
const char* polygonFault(const MeshView& m, const ScanRanges* ranges) {
  return firstFault(m.totpoly, ranges, [&m](std::int32_t p) -> const char* {
    // With offsets, a face's size is the next offset minus its start: 4 followed by 8 gives 4
    // corners. The offset array therefore needs one entry more than there are faces.
    const std::int64_t start = faceStart(m, p);
    // Offsets from a damaged mesh may lie a whole int range apart.
    const std::int64_t corners = m.attributes.faceOffsets != nullptr
                                     ? std::int64_t{m.attributes.faceOffsets[p + 1]} - start
                                     : std::int64_t{faceSize(m, p)};
    if (start < 0) return "mp->loopstart ＜ 0";
    if (corners < 0) return "mp->totloop ＜ 0";
    // A start of 8 with 4 corners needs 12 loops: a totloop of 12 passes, 10 is a fault.
    if (start + corners > m.totloop) return "loopstart + totloop > me->totloop";
    return nullptr;
  });
}

const char* loopFault(const MeshView& m, const ScanRanges* ranges) {
  // Needs a totvert that is not negative, which checkMesh tests first. The comparison is unsigned,
  // so a corner index of -1 counts as 4294967295 and is caught by the same test.
  const auto vertices = static_cast<std::uint32_t>(m.totvert);
  return firstFault(m.totloop, ranges, [&m, vertices](std::int32_t l) -> const char* {
    return cornerVert(m, l) >= vertices ? "ml->v >= me->totvert" : nullptr;
  });
}

const char* polygonRecordFault(const MeshView& m) {
  if (m.totpoly < 0) return "me->totpoly ＜ 0";
  if (m.totpoly > 0 && !holdsFaces(m)) return "me->mpoly 二二 Ψ0";
  return nullptr;
}

// Proves that each face's corners fit into totloop, but does not look at the vertices those
// corners name.
const char* cornerRangeFault(const MeshView& m, const ScanRanges* ranges) {
  if (const char* fault = polygonRecordFault(m)) return fault;
  if (m.totloop < 0) return "me->totloop ＜ 0";
  return polygonFault(m, ranges);
}

// The order matters: polygonFault reads the face records and loopFault the corner records, so the
// counts and arrays must pass before either scan starts.
const char* faceFault(const MeshView& m, const ScanRanges* ranges) {
  if (m.totpoly < 0) return "me->totpoly ＜ 0";
  if (m.totloop < 0) return "me->totloop ＜ 0";
  if (m.totpoly > 0 && !holdsFaces(m)) return "me->mpoly 二二 Ψ0";
  if (m.totloop > 0 && !holdsCorners(m)) return "me->mloop 二二 Ψ0";
  if (const char* fault = polygonFault(m, ranges)) return fault;
  return loopFault(m, ranges);
}

const char* edgeFault(const MeshView& m, const ScanRanges* ranges) {
  if (m.totedge < 0) return "me->totedge ＜ 0";
  if (m.totedge > 0 && !holdsEdges(m)) return "me->medge 二二 Ψ0";
  const auto vertices = static_cast<std::uint32_t>(m.totvert);
  return firstFault(m.totedge, ranges, [&m, vertices](std::int32_t e) -> const char* {
    return edgeVert(m, e, 0) >= vertices || edgeVert(m, e, 1) >= vertices ? "ed->v >= me->totvert" : nullptr;
  });
}

// Clears the counts together with the arrays of both storage forms, so that the view reads as a
// mesh without faces. Vertices and edges stay.
void dropFaces(MeshView& m) {
  m.totpoly = 0;
  m.totloop = 0;
  m.polys = {};
  m.loops = {};
  m.loopUVs = {};
  m.attributes.faceOffsets = nullptr;
  m.attributes.cornerVerts = nullptr;
  m.attributes.cornerEdges = nullptr;
  m.attributes.uvs = nullptr;
  m.attributes.materialIndices = nullptr;
}

void dropEdges(MeshView& m) {
  m.totedge = 0;
  m.edges = {};
  m.attributes.edgeVerts = nullptr;
}

// Blender 3.4 keeps the arrays in the mesh's CustomData layers.
MeshView layerArrays(Ref<Mesh> mesh) {
  // A layer that is not found gives address 0 and so a null reference; for vertices, edges,
  // polygons and loops the checks report that when the count is above zero.
  const auto layer = [&](auto data, LayerType type) { return activeLayerData(mesh.sub(data), type); };
  return {.totvert = mesh.get(F::Mesh::totvert),
          .totedge = mesh.get(F::Mesh::totedge),
          .totpoly = mesh.get(F::Mesh::totpoly),
          .totloop = mesh.get(F::Mesh::totloop),
          .verts = Ref<MVert>(layer(F::Mesh::vdata, LayerType::vertices)),
          .edges = Ref<MEdge>(layer(F::Mesh::edata, LayerType::edges)),
          .polys = Ref<MPoly>(layer(F::Mesh::pdata, LayerType::polygons)),
          .loops = Ref<MLoop>(layer(F::Mesh::ldata, LayerType::loops)),
          .loopUVs = Ref<MLoopUV>(layer(F::Mesh::ldata, LayerType::uvs)),
          .dverts = Ref<MDeformVert>(layer(F::Mesh::vdata, LayerType::deformVertices)),
          .attributes = {}};
}

// From 4.0 on the arrays are named attributes of the mesh's CustomData.
MeshView attributeArrays(Ref<Mesh> mesh) {
  const auto named = [&](auto data, LayerType type, const char* name) {
    return namedLayerData(mesh.sub(data), type, name);
  };
  MeshView view;
  view.totvert = mesh.get(F::Mesh::totvert);
  view.totedge = mesh.get(F::Mesh::totedge);
  view.totpoly = mesh.get(F::Mesh::totpoly);
  view.totloop = mesh.get(F::Mesh::totloop);
  view.dverts = Ref<MDeformVert>(activeLayerData(mesh.sub(F::Mesh::vdata), LayerType::deformVertices));
  MeshAttributes& a = view.attributes;
  a.positions = reinterpret_cast<float*>(named(F::Mesh::vdata, LayerType::float3s, "position"));
  a.edgeVerts = reinterpret_cast<std::int32_t*>(named(F::Mesh::edata, LayerType::int32Pairs, ".edge_verts"));
  // The face offsets come from a field of the mesh record itself, not from a layer.
  a.faceOffsets = reinterpret_cast<std::int32_t*>(mesh.get(F::Mesh::poly_offset_indices));
  a.cornerVerts = reinterpret_cast<std::int32_t*>(named(F::Mesh::ldata, LayerType::int32s, ".corner_vert"));
  a.cornerEdges = reinterpret_cast<std::int32_t*>(named(F::Mesh::ldata, LayerType::int32s, ".corner_edge"));
  // UV maps are looked up by type and active index, since no fixed name identifies the one in use.
  a.uvs = reinterpret_cast<float*>(activeLayerData(mesh.sub(F::Mesh::ldata), LayerType::float2s));
  a.materialIndices = reinterpret_cast<std::int32_t*>(named(F::Mesh::pdata, LayerType::int32s, "material_index"));
  return view;
}

}  // namespace

MeshView meshArrays(Ref<Mesh> mesh) {
  if (!mesh) return {};
  // Asked before the mvert test, because a build without mvert would otherwise be read as one with
  // typed layers.
  if (meshesAsAttributes()) return attributeArrays(mesh);
  if (!F::Mesh::mvert.present()) return layerArrays(mesh);
  return {.totvert = mesh.get(F::Mesh::totvert),
          .totedge = mesh.get(F::Mesh::totedge),
          .totpoly = mesh.get(F::Mesh::totpoly),
          .totloop = mesh.get(F::Mesh::totloop),
          .verts = Ref<MVert>(mesh.get(F::Mesh::mvert)),
          .edges = Ref<MEdge>(mesh.get(F::Mesh::medge)),
          .polys = Ref<MPoly>(mesh.get(F::Mesh::mpoly)),
          .loops = Ref<MLoop>(mesh.get(F::Mesh::mloop)),
          .loopUVs = Ref<MLoopUV>(mesh.get(F::Mesh::mloopuv)),
          .dverts = Ref<MDeformVert>(mesh.get(F::Mesh::dvert)),
          .attributes = {}};
}

namespace {

// The part a narrow walk reads, checked on its own.
CheckedMesh checkPart(const MeshView& mesh, MeshWalk walk, const ScanRanges* ranges) {
  // Starts empty and receives only the fields of its walk, so arrays outside that walk cannot be
  // reached through the result.
  MeshView part;
  const char* fault = nullptr;
  switch (walk) {
    case MeshWalk::vertices:
      fault = vertexFault(mesh);
      part.totvert = mesh.totvert;
      part.verts = mesh.verts;
      part.dverts = mesh.dverts;
      part.attributes.positions = mesh.attributes.positions;
      break;
    case MeshWalk::polygons:
      fault = polygonRecordFault(mesh);
      part.totpoly = mesh.totpoly;
      part.polys = mesh.polys;
      part.attributes.faceOffsets = mesh.attributes.faceOffsets;
      part.attributes.materialIndices = mesh.attributes.materialIndices;
      break;
    default:
      // The corners' vertex indices are not tested here, so the loops and cornerVerts arrays are
      // left out of the part.
      fault = cornerRangeFault(mesh, ranges);
      part.totpoly = mesh.totpoly;
      part.totloop = mesh.totloop;
      part.polys = mesh.polys;
      part.loopUVs = mesh.loopUVs;
      part.attributes.faceOffsets = mesh.attributes.faceOffsets;
      part.attributes.uvs = mesh.attributes.uvs;
      break;
  }
  // A fault in a narrow walk leaves nothing to read; only the full walks below can keep a part of
  // the mesh.
  if (fault != nullptr) return {{}, fault};
  return {part, nullptr};
}

}  // namespace

CheckedMesh checkMesh(const MeshView& mesh, MeshWalk walk, const ScanRanges* ranges) {
  if (walk != MeshWalk::faces && walk != MeshWalk::facesAndEdges) return checkPart(mesh, walk, ranges);
  // The face and edge scans compare indices with totvert, so a vertex fault ends the check and
  // empties the whole view.
  if (const char* fault = vertexFault(mesh)) return {{}, fault};
  CheckedMesh checked{mesh, faceFault(mesh, ranges)};
  // Vertices outlive a face fault, so a caller may get a usable view and a fault together.
  if (checked.fault != nullptr) dropFaces(checked.view);
  const char* edges = walk == MeshWalk::facesAndEdges ? edgeFault(mesh, ranges) : nullptr;
  // When faces and edges both fail, both are dropped but the face fault is the one reported.
  if (checked.fault == nullptr) checked.fault = edges;
  // Edges also go when the walk did not ask for them, because they were not checked.
  if (edges != nullptr || walk != MeshWalk::facesAndEdges) dropEdges(checked.view);
  return checked;
}

Ref<Mesh> meshOfObject(Ref<Object> object) {
  if (meshObjectFault(object) != nullptr) return {};
  return Ref<Mesh>(object.get(F::Object::data));
}

const char* meshObjectFault(Ref<Object> object) {
  if (!object) return "o 二二 Ψ0";
  if (object.get(F::Object::type) != kObjectMesh) return "o->type !=OB_MESH";
  const addr_t data = object.get(F::Object::data);
  // Must come before hasIdCode, which reads the record at this address.
  if (data == 0) return "o->data 二二 Ψ0";
  // An object whose data is of another kind than its type names (a damaged
  // file, a careless script) would have that data read as a mesh.
  if (!hasIdCode(data, "ME")) return "o->data !=ID_ME";
  return nullptr;
}

// An ID's name starts with its two-letter type code, so a mesh called Cube is stored as "MECube".
// The address must not be null.
bool hasIdCode(addr_t id, const char code[2]) { return std::memcmp(Ref<ID>(id).ptr(F::ID::name), code, 2) == 0; }

ListBase vertexGroupsOf(Ref<Object> object) {
  // Where the layout has defbase, the groups belong to the object, whatever its type.
  if (F::Object::defbase.present()) return object ? object.get(F::Object::defbase) : ListBase{};
  // Otherwise they belong to the mesh, so an object that fails meshObjectFault gives an empty
  // list.
  const Ref<Mesh> mesh = meshOfObject(object);
  return mesh ? mesh.get(F::Mesh::vertex_group_names) : ListBase{};
}

}  // namespace sl::host
