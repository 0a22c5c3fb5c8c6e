// Builders of host records in memory, by the layouts of the active build,
// for tests, tools and benchmarks. Records are laid out exactly as the host
// lays them out and are written only through host::Ref and the field
// descriptors of records.def; list links follow the host's rule that every list element starts with its
// next and prev links.
//
// Text that the host stores as UTF-8 (data-block names, property names and
// values, vertex groups, view layers) is taken as std::u8string_view: callers
// write u8"..." literals, and a narrow literal, which is GBK on Windows, does
// not compile. Text too long for its host buffer throws std::length_error.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/custom_data.h"
#include "host/host_values.h"
#include "host/records.h"

namespace sl::hostbuild {

using host::addr_t;
using host::Ref;

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;
// A 4x4 matrix column by column, as the host stores it.
using Mat4 = std::array<float, 16>;

inline constexpr Mat4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Host enumerations the builders write.
using host::IdPropType;
using host::kObjectCurve;
using host::kObjectMesh;
using host::kRegionWindow;
using host::kSpaceNode;
using host::kSpaceView3D;

namespace detail {

template <class T>
struct EmbeddedRecord {
  using type = void;
};
template <class Sub>
struct EmbeddedRecord<host::Embedded<Sub>> {
  using type = Sub;
};

template <class Rec>
consteval std::size_t fieldsEnd();

template <class T>
consteval std::size_t fieldBytes() {
  if constexpr (std::is_void_v<typename EmbeddedRecord<T>::type>) {
    return sizeof(T);
  } else {
    return fieldsEnd<typename EmbeddedRecord<T>::type>();
  }
}

// One past the last byte of the last field that records.def gives the
// record in a build; absent fields take no room.
template <class Rec>
consteval std::size_t fieldsEnd(std::size_t build) {
  using namespace ::sl::host;  // the field types of records.def are spelt unqualified
  std::size_t end = 0;
  constexpr std::size_t ABSENT = kAbsent;
#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...)                                 \
  if constexpr (std::is_same_v<Rec, rec>) {                                                   \
    const std::size_t offs[] = {std::size_t{off280}, std::size_t{off34}, std::size_t{off42}, std::size_t{off45}, std::size_t{off50}}; \
    const std::size_t off = offs[build];                                                      \
    if (off != ABSENT) end = std::max(end, off + fieldBytes<__VA_ARGS__>());                  \
  }
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
  return end;
}

template <class Rec>
consteval std::size_t fieldsEnd() {
  std::size_t end = 0;
  for (std::size_t build = 0; build < host::kHostBuildCount; ++build) end = std::max(end, fieldsEnd<Rec>(build));
  return end;
}

template <class Rec>
consteval bool fieldsWithinRecordSize() {
  for (std::size_t build = 0; build < host::kHostBuildCount; ++build) {
    const std::size_t size = host::recordSizes<Rec>.byBuild[build];
    if (size != 0 && fieldsEnd<Rec>(build) > size) return false;
  }
  return true;
}

// Large enough for the record in every served build, so that one block
// serves whichever build a test selects.
template <class Rec>
consteval std::size_t blockSize() {
  if constexpr (host::hasRecordSize<Rec>) {
    static_assert(fieldsWithinRecordSize<Rec>(), "a field lies beyond the record's size");
    std::size_t size = 0;
    for (const std::size_t own : host::recordSizes<Rec>.byBuild) size = std::max(size, own);
    return size;
  } else {
    return fieldsEnd<Rec>();
  }
}

}  // namespace detail

// The bytes a record is made with: its fixed element size, or for records
// whose full host size the library never needs, the end of their last known
// field, so that a reader that strays past the known fields leaves the block.
template <class Rec>
inline constexpr std::size_t blockSize = detail::blockSize<Rec>();

// Owner of every block the builders make: zero-filled, 16-byte aligned, at a
// stable address until the arena dies.
class HostArena {
 public:
  HostArena() = default;
  HostArena(const HostArena&) = delete;
  HostArena& operator=(const HostArena&) = delete;

  void* allocate(std::size_t bytes);

  template <class Rec>
  Ref<Rec> make(std::size_t bytes = blockSize<Rec>) {
    return Ref<Rec>(allocate(bytes));
  }

  // n records back to back; a null ref for none, as the host keeps it.
  template <class Rec>
  Ref<Rec> makeArray(std::size_t n) {
    return n == 0 ? Ref<Rec>() : make<Rec>(n * host::recordSize<Rec>());
  }

  // Plain values (coordinates, addresses) that host records point at.
  template <class T>
    requires std::is_trivially_copyable_v<T>
  T* makeValues(std::size_t n) {
    return static_cast<T*>(allocate(n * sizeof(T)));
  }

  // Zero-terminated copy of text.
  char* copyText(std::u8string_view text);

 private:
  // Blocks come zeroed from calloc, as the host's arrays do: large ones are
  // fresh pages that cost nothing until first written, so a benchmark
  // counts the writing where it happens.
  struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
  };
  std::vector<std::unique_ptr<void, FreeBlock>> blocks_;
};

// Writes zero-terminated text into a char-array field.
template <class Rec, std::size_t N, host::Offsets O>
void setText(Ref<Rec> record, host::Field<Rec, char[N], O> field, std::u8string_view text) {
  if (text.size() >= N) throw std::length_error("text does not fit its host field");
  char* out = record.ptr(field);
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), text.size());
}

// ---- Lists and data-blocks

// Links element at the end of the list head at listBase.
void appendLink(addr_t listBase, addr_t element);
int listLength(const host::ListBase& list);

template <class Owner, host::Offsets O, class Elem>
void appendToList(Ref<Owner> owner, host::Field<Owner, host::ListBase, O> list, Ref<Elem> element) {
  appendLink(owner.fieldAddr(list), element.addr());
}

// The two-letter code that ID.name starts with.
template <class Rec>
inline constexpr std::string_view idCode{};
template <> inline constexpr std::string_view idCode<host::Object> = "OB";
template <> inline constexpr std::string_view idCode<host::Mesh> = "ME";
template <> inline constexpr std::string_view idCode<host::Curve> = "CU";
template <> inline constexpr std::string_view idCode<host::Key> = "KE";
template <> inline constexpr std::string_view idCode<host::Scene> = "SC";
template <> inline constexpr std::string_view idCode<host::bScreen> = "SR";
template <> inline constexpr std::string_view idCode<host::bNodeTree> = "NT";
template <> inline constexpr std::string_view idCode<host::ParticleSettings> = "PA";

void setIdName(Ref<host::ID> id, std::string_view code, std::u8string_view name);

// A named data-block with one user, as a live block in a file has.
template <class Rec>
Ref<Rec> makeDataBlock(HostArena& arena, std::u8string_view name) {
  static_assert(!idCode<Rec>.empty(), "not a data-block record");
  const auto block = arena.make<Rec>(std::max(blockSize<Rec>, blockSize<host::ID>));
  setIdName(host::idOf(block), idCode<Rec>, name);
  host::idOf(block).set(host::fields::ID::us, std::int32_t{1});
  return block;
}

// ---- ID properties

// A group ID property that members are appended to, in order. Built on a
// data-block, it is the block's top-level group in ID.properties, made when
// the block has none.
class IdProps {
 public:
  template <class Rec>
    requires(!std::is_same_v<Rec, host::IDProperty>)
  IdProps(HostArena& arena, Ref<Rec> block) : IdProps(&arena, topLevelGroup(arena, host::idOf(block))) {}

  IdProps addGroup(std::u8string_view name) const;
  Ref<host::IDProperty> addInt(std::u8string_view name, std::int32_t value) const;
  Ref<host::IDProperty> addFloat(std::u8string_view name, float value) const;
  Ref<host::IDProperty> addString(std::u8string_view name, std::u8string_view value) const;
  // An array of doubles (subtype 8) or, with floats set, of floats (subtype 2).
  Ref<host::IDProperty> addArray(std::u8string_view name, const std::vector<double>& values, bool floats = false) const;

  Ref<host::IDProperty> ref() const { return group_; }

 private:
  IdProps(HostArena* arena, Ref<host::IDProperty> group) : arena_(arena), group_(group) {}
  static Ref<host::IDProperty> topLevelGroup(HostArena& arena, Ref<host::ID> id);
  Ref<host::IDProperty> addMember(std::u8string_view name, IdPropType type) const;

  HostArena* arena_;
  Ref<host::IDProperty> group_;
};

// ---- Context: Main, scenes, view layers, window, screen

Ref<host::Main> makeMain(HostArena& arena, std::int16_t versionfile = 280, std::int16_t subversionfile = 0);
Ref<host::Scene> addScene(HostArena& arena, Ref<host::Main> main, std::u8string_view name);
Ref<host::ViewLayer> addViewLayer(HostArena& arena, Ref<host::Scene> scene, std::u8string_view name);
Ref<host::Base> addBase(HostArena& arena, Ref<host::ViewLayer> layer, Ref<host::Object> object);

Ref<host::wmWindow> makeWindow(HostArena& arena, std::u8string_view viewLayerName);
Ref<host::ScrArea> addArea(HostArena& arena, Ref<host::bScreen> screen, char spacetype);
Ref<host::ARegion> addRegion(HostArena& arena, Ref<host::ScrArea> area, std::int16_t regiontype);
// The 3D view data of a region, made and hung on ARegion.regiondata.
Ref<host::RegionView3D> addRegionView3D(HostArena& arena, Ref<host::ARegion> region);

// What a context points at; members left null stay null in the context.
struct ContextRecords {
  Ref<host::Main> main{};
  Ref<host::Scene> scene{};
  Ref<host::wmWindow> window{};
  Ref<host::bScreen> screen{};
  Ref<host::ScrArea> area{};
  Ref<host::ARegion> region{};
};
Ref<host::bContext> makeContext(HostArena& arena, const ContextRecords& records);

// The usual editing context: one scene with one view layer named by the
// window, and a screen with one 3D view whose window region has view data.
struct Viewport {
  Ref<host::bContext> context;
  Ref<host::Main> main;
  Ref<host::Scene> scene;
  Ref<host::ViewLayer> viewLayer;
  Ref<host::wmWindow> window;
  Ref<host::bScreen> screen;
  Ref<host::ScrArea> area;
  Ref<host::ARegion> region;
  Ref<host::RegionView3D> view;
};
Viewport makeViewport(HostArena& arena);

// ---- Objects and meshes

// A polygon mesh as plain data: vertex positions and each face's corners.
struct MeshShape {
  std::vector<Vec3> positions;
  std::vector<std::vector<std::uint32_t>> faces;
};

// columns x rows unit quads in the XY plane from the origin, counter-clockwise
// seen from +Z; vertex (x, y) has index y * (columns + 1) + x.
MeshShape gridShape(int columns, int rows, float cell = 1.0f);
// A centre vertex (index 0) and a rim of n vertices, n triangles around it.
MeshShape fanShape(int triangles, float radius = 1.0f);
// One n-gon on a circle.
MeshShape polygonShape(int corners, float radius = 1.0f);

// Vertices, polygons, loops and the edges the polygons imply (in order of
// first use), with every MLoop.e naming the edge to the next corner.
Ref<host::Mesh> makeMesh(HostArena& arena, const MeshShape& shape, std::u8string_view name = u8"Mesh");
// Per-loop UVs; zeros when none are given, otherwise one per loop. From 4.0
// on a UV map (addUvMap), and the ref gives the address of its first pair.
Ref<host::MLoopUV> addLoopUVs(HostArena& arena, Ref<host::Mesh> mesh, const std::vector<Vec2>& uvs = {});
// A mesh as the add-on sizes one before the library pours geometry into it:
// zero-filled MVert, MEdge, MLoop and MPoly arrays of the given lengths (null
// for a length of 0), Mesh.totvert, totedge, totloop and totpoly set to them,
// and with withUVs a zero-filled UV layer of one MLoopUV per loop.
Ref<host::Mesh> makeSizedMesh(HostArena& arena, int vertices, int edges, int loops, int polygons, bool withUVs,
                              std::u8string_view name = u8"Mesh");

// The element arrays of a mesh, where the active build keeps them: behind the
// Mesh's own pointers in 2.80, in CustomData layers of their type in 3.4.
// Setting one in 3.4 adds the layer (or replaces its data); a null array
// adds none. Reading gives 0 for an array the mesh does not have.
// From 4.0 on makeMesh and makeSizedMesh lay the mesh out as the host's
// named attributes ("position", ".edge_verts", ".corner_vert",
// ".corner_edge" and the face offsets) instead, and the arrays named here are
// the attributes the library reads: the positions, the edges, the face
// offsets, the corner vertices, the active UV map and the deform weights;
// setting one to 0 keeps its layer without data, as a damaged mesh would.
enum class MeshArray { vertices, edges, polygons, loops, uvs, deformVertices };
void setMeshArray(HostArena& arena, Ref<host::Mesh> mesh, MeshArray array, addr_t data);
addr_t meshArray(Ref<host::Mesh> mesh, MeshArray array);
// The bytes of an array of count elements in the active build (from 4.0 on
// the face offsets hold count + 1 entries).
std::size_t meshArrayBytes(MeshArray array, std::int32_t count);
// From Blender 3.4 on, a zero-filled ".select_poly" attribute (one bool per
// polygon) added to the mesh's polygon layers, as the host keeps face
// selection; 0 and nothing added in 2.80, which keeps it in MPoly.flag.
addr_t addPolygonSelection(HostArena& arena, Ref<host::Mesh> mesh);
// From 4.0 on, a zero-filled ".select_vert" attribute (one bool per vertex)
// added to the mesh's vertex layers, where the host keeps what 2.80 and 3.4
// keep in MVert.flag; 0 and nothing added before.
addr_t addVertexSelection(HostArena& arena, Ref<host::Mesh> mesh);
// A layer of CustomData with its attribute name; none for a null array.
void addNamedLayer(HostArena& arena, Ref<host::CustomData> data, host::LayerType type, addr_t array,
                   std::u8string_view name);
// From 4.0 on: a UV map "UVMap" (two floats a corner, zeros unless given),
// and a zero-filled "material_index" (one int a face).
float* addUvMap(HostArena& arena, Ref<host::Mesh> mesh, const std::vector<Vec2>& uvs = {});
std::int32_t* addMaterialIndices(HostArena& arena, Ref<host::Mesh> mesh);

// The elements of a mesh by the active build's route, for tests that read
// back what the library wrote or damage one element. A face is its first
// corner and its corner count (from 4.0 on the offsets of face and face + 1,
// the end held within the int range). Reading the UV of a corner or the
// material of a face of a mesh without them (or without faces) gives zeros.
Vec3 vertexPosition(Ref<host::Mesh> mesh, std::int32_t vertex);
void setVertexPosition(Ref<host::Mesh> mesh, std::int32_t vertex, const Vec3& position);
std::array<std::uint32_t, 2> edgeVertices(Ref<host::Mesh> mesh, std::int32_t edge);
void setEdgeVertex(Ref<host::Mesh> mesh, std::int32_t edge, int end, std::uint32_t vertex);
std::int32_t faceStart(Ref<host::Mesh> mesh, std::int32_t face);
std::int32_t faceSize(Ref<host::Mesh> mesh, std::int32_t face);
void setFace(Ref<host::Mesh> mesh, std::int32_t face, std::int32_t start, std::int32_t size);
std::uint32_t cornerVertex(Ref<host::Mesh> mesh, std::int32_t corner);
std::uint32_t cornerEdge(Ref<host::Mesh> mesh, std::int32_t corner);
void setCornerVertex(Ref<host::Mesh> mesh, std::int32_t corner, std::uint32_t vertex);
Vec2 cornerUv(Ref<host::Mesh> mesh, std::int32_t corner);
std::int32_t faceMaterial(Ref<host::Mesh> mesh, std::int32_t face);
// From 4.0 on into the "material_index" attribute, which addMaterialIndices
// adds (std::logic_error without it).
void setFaceMaterial(Ref<host::Mesh> mesh, std::int32_t face, std::int32_t material);

// An object of no type (an empty) at the origin, with the runtime data that
// the active build keeps the world matrix in.
Ref<host::Object> makeObjectRecord(HostArena& arena, std::u8string_view name);
// Objects at the origin: obmat and imat are the identity.
Ref<host::Object> makeObject(HostArena& arena, std::u8string_view name, Ref<host::Mesh> mesh);
Ref<host::Object> makeObject(HostArena& arena, std::u8string_view name, Ref<host::Curve> curve);
Ref<host::Object> makeMeshObject(HostArena& arena, std::u8string_view name, const MeshShape& shape);
// obmat, and imat as its inverse; the matrix is affine and invertible.
void setWorldMatrix(Ref<host::Object> object, const Mat4& obmat);
Mat4 translation(const Vec3& offset);
// The world matrix where the active build keeps it; writing it alone leaves
// the inverse as it was (for a singular matrix, which has none).
Mat4 worldMatrix(Ref<host::Object> object);
void setWorldMatrixAlone(Ref<host::Object> object, const Mat4& matrix);

struct VertexWeight {
  std::uint32_t vertex;
  float weight;
};
// Appends a vertex group to the object's list of groups (Object.defbase in
// 2.80, Mesh.vertex_group_names in 3.4) and gives its index (the def_nr of
// its weights). Each member vertex gets one MDeformWeight; Mesh.dvert is made
// with the first member.
int addVertexGroup(HostArena& arena, Ref<host::Object> object, std::u8string_view name,
                   const std::vector<VertexWeight>& members = {});

// Appends a shape key block to the Key of a mesh or curve object, made with
// the first block, which becomes its reference key; the new block becomes the
// active one.
Ref<host::KeyBlock> addShapeKey(HostArena& arena, Ref<host::Object> object, const std::vector<Vec3>& positions);

// ---- The add-on's settings

// Setting values by name; a name's prefix gives its type ("fp" a float,
// every other prefix an int, as the add-on names them).
using SettingValues = std::vector<std::pair<std::u8string_view, double>>;
using SettingProps = std::map<std::u8string, Ref<host::IDProperty>, std::less<>>;

// Adds each setting to the group and gives the added properties by name.
SettingProps addSettings(const IdProps& group, const SettingValues& values);

// Every member of "pp毛发o" that a whole strip build reads, set for a first
// build: the hair, face, UV, scalp and system change flags raised, 5 points
// per hair, one column, no curves, no removal, widths 0.4, 0.2 and 0.1 with
// exponent 0, no bow or root extension. `overrides` replaces the values of
// the members it names.
SettingValues stripBuildSettings(const SettingValues& overrides = {});

// ---- Particle hair

// A hair's points in world space, root first.
using Strand = std::vector<Vec3>;
// points >= 2 evenly spaced points from root to tip.
Strand straightStrand(const Vec3& root, const Vec3& tip, int points);

// A hair particle system without children: one ParticleData per strand whose
// HairKeys hold the points as world_co and as co. An empty strand leaves its
// ParticleData.hair null.
Ref<host::ParticleSystem> makeHairSystem(HostArena& arena, const std::vector<Strand>& hairs);
// Child paths in ParticleSystem.childcache, as the host caches them for
// visible children (childtype > 0); an empty path is a null cache entry.
void addChildPaths(HostArena& arena, Ref<host::ParticleSystem> system, const std::vector<Strand>& paths,
                   std::int16_t childtype = 1);
// Particle edit data with one point per particle and one key per hair key.
Ref<host::PTCacheEdit> addParticleEdit(HostArena& arena, Ref<host::ParticleSystem> system);

}  // namespace sl::hostbuild
