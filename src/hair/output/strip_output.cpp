/*
 * Moves data between caller buffers and the strip object's host records around a strip build, with
 * no state of its own between calls. Positions, polygon centres and hair keys are copied as packed
 * triples of floats; the centre routines first load the mesh's polygons into the caller's geometry
 * buffer and then average corner positions. Built geometry and UVs are handed on to the mesh and
 * UV writers, which can spread the work over a pool. Material indices go straight into the polygon
 * records or the attribute array, whichever the host uses. Counts are clamped to what the mesh or
 * lists hold before anything is written.
 */
#include "hair/output/strip_output.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/geometry/built_geometry.h"
#include "hair/boundary/mesh_faces.h"
#include "hair/boundary/object_geometry.h"
#include "hair/output/mesh_writer.h"
#include "hair/output/record_blocks.h"
#include "hair/output/uv_writer.h"
#include "host/mesh_view.h"
#include "math/matrix.h"
#include "runtime/settings.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/mesh/ZOZA_mesh集";

void store(float* out, const float3& v) { std::memcpy(out, &v, sizeof v); }

// The mean of the corners' positions; none for a polygon without corners.
std::optional<float3> cornerMean(std::span<const std::uint32_t> corners, const VertexPositions& positions) {
  // Also keeps the division below from dividing by zero.
  if (corners.empty()) return std::nullopt;
  float3 sum{0.0f, 0.0f, 0.0f};
  for (const std::uint32_t v : corners) sum += positions.position(static_cast<int>(v));
  // Every corner weighs the same, whatever the polygon's area: (0,0,0), (2,0,0), (2,2,0), (0,2,0)
  // sum to (4,4,0) and give (1,1,0).
  return sum * (1.0f / static_cast<float>(corners.size()));
}

}  // namespace

int writePositions(Ref<host::Object> object, const host::MeshView& mesh, const float* positions, int count) {
  const VertexPositions target(object, mesh);
  // A negative count becomes 0 and one beyond the target's vertices is cut, so the loop stays
  // inside the target.
  const int n = std::min(std::max(count, 0), target.count());
  for (int i = 0; i < n; ++i) std::memcpy(target.at(i), positions + 3 * i, 3 * sizeof(float));
  return n;
}

void writePolygonCentres(BuiltGeometry& geometry, Ref<host::Object> object, const host::MeshView& mesh,
                         float* centres, bool world, bool triangles) {
  loadMeshPolygons(geometry, mesh, triangles);
  const VertexPositions positions(object, mesh);
  const mat4 obmat = worldMatrix(object);
  for (std::size_t p = 0; p < geometry.polygons.size(); ++p) {
    const std::optional<float3> mean = cornerMean(geometry.polygons[p], positions);
    // In local space a polygon without corners leaves its three floats as the caller had them; in
    // world space it gets the object's origin carried by obmat. Either way the later centres keep
    // their place at 3 * p.
    if (!mean && !world) continue;
    if (!mean) consolef("★★ Ξ(v,f) :f= 0 \n");
    const float3 centre = mean.value_or(float3{0.0f, 0.0f, 0.0f});
    store(centres + 3 * p, world ? mul_m4_v3(obmat, centre) : centre);
  }
}

void writeCentreRecords(BuiltGeometry& geometry, Ref<host::Object> object, const host::MeshView& mesh,
                        bool fanTriangles, const std::uint64_t* records) {
  loadMeshPolygons(geometry, mesh, fanTriangles);
  const VertexPositions positions(object, mesh);
  const mat4 obmat = worldMatrix(object);
  const auto put = [&](std::size_t i, std::span<const std::uint32_t> corners) {
    // A zero address marks an entry to pass over; i still advances, so the other records keep
    // their numbers.
    if (records[i] == 0) return;
    const float3 centre = mul_m4_v3(obmat, cornerMean(corners, positions).value_or(float3{0.0f, 0.0f, 0.0f}));
    std::memcpy(reinterpret_cast<void*>(records[i]), &centre, sizeof centre);
  };
  // With fan triangles, i counts triangles rather than polygons, so records needs one entry per
  // triangle.
  if (fanTriangles) {
    for (std::size_t i = 0; i < geometry.fanTriangles.size(); ++i) put(i, geometry.fanTriangles[i]);
  } else {
    for (std::size_t i = 0; i < geometry.polygons.size(); ++i) put(i, geometry.polygons[i]);
  }
}

std::uint64_t otherObjectAddress(Ref<host::Object> object) {
  const char* function = SL_U8("oΔ另1物体指针");
  const PropertySlot slot = topLevelSlot(object);
  if (const Ref<host::IDProperty> held = idp巜s_("oA", slot, SL_HERE(function))) {
    // The host keeps 64-bit values in data.val and the word after it.
    std::uint64_t value;
    std::memcpy(&value, reinterpret_cast<const void*>(held.fieldAddr(F::IDProperty::data_val)), sizeof value);
    return value;
  }
  idp巜s_("oS", slot, SL_HERE(function));
  consolef("C__oΔΔ返回物体指针没有idp找\n");
  return 0;
}

void applyBuiltGeometry(BuiltGeometry& g, Ref<host::Mesh> mesh, runtime::WorkerPool* pool) {
  // The strip build numbers the edges of its own polygons; polygons the mesh
  // loader left are numbered here.
  deriveEdges(g);
  writeMesh(mesh, {.vertices = g.vertices,
                   .polygons = g.polygons,
                   .cornerEdges = &g.cornerEdges,
                   .edges = &g.edges,
                   .pool = pool});
}

void setUV(UvList& list, const host::MeshView& view, const UvList* source, runtime::WorkerPool* pool) {
  // A null, empty or identical source keeps the list as it is, and that list is then what gets
  // written.
  if (source != nullptr && source != &list && !source->empty()) list = *source;
  if (list.empty() || !host::holdsUvs(view) || view.totpoly < 1) return;
  // Surplus lists are not written, and polygons beyond the last list keep their UVs: 10 lists on 8
  // polygons write 8.
  const std::size_t entries = std::min(list.size(), static_cast<std::size_t>(view.totpoly));
  // The strip build's own list already fits the mesh the add-on sized to it.
  // A misfit stops the writes; the lists from it on are fitted to totloop and
  // written, while those before it fit and stay, so what they wrote stands.
  const std::size_t fitting = writeLoopUvs(list, 0, entries, view, pool);
  if (fitting == entries) return;
  const auto cornersOf = [&](std::size_t p) {
    return static_cast<std::size_t>(host::faceSize(view, static_cast<std::int32_t>(p)));
  };
  list.resizeLists(entries, cornersOf, UvCorner{0.0f, 0.0f, 0});
  // Resumes at the first misfit: if list 6 of 10 misfits, the first call writes 0 to 5 and this
  // one 6 to 9.
  writeLoopUvs(list, fitting, entries, view, pool);
}

// The caller's positions must have room for 3 * totkey floats. A count of zero or less writes
// nothing and gives 0.
float hairLength(Ref<host::ParticleData> particle, float* positions) {
  const Ref<host::HairKey> keys(particle.get(F::ParticleData::hair));
  const std::int32_t count = particle.get(F::ParticleData::totkey);
  if (count > 0 && !keys) {
    SL_REPORT(SL_U8("fΔ1毛累长LIB"), "__", "◆", "pd.hair 二二 NULL");
    return 0.0f;
  }
  float total = 0.0f;
  float3 previous{0.0f, 0.0f, 0.0f};
  for (std::int32_t k = 0; k < count; ++k) {
    const float* co = keys.at(k).ptr(F::HairKey::world_co);
    const float3 point{co[0], co[1], co[2]};
    store(positions + 3 * k, point);
    // The first key has no predecessor, and previous still holds the origin, so measuring here
    // would add the root's distance from it. Keys at (0,0,0), (0,0,3) and (0,4,3) give segments 3
    // and 4, total 7.
    if (k > 0) {
      const float segment = length(point - previous);
      total += segment;
      consolef("f长=  %f   f累长=  %f   \n", static_cast<double>(segment), static_cast<double>(total));
    }
    previous = point;
  }
  return total;
}

void applyMaterialIndices(const std::vector<int>& indices, const ListTable<int>& hairPolygons,
                          const host::MeshView& mesh, int hairCount) {
  if (indices.empty()) {
    consolef("!!!毛序i材质ξG.empty  \n");
    return;
  }
  // The negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // one. With hairCount 5, 3 indices and 4 polygon lists, 3 hairs are handled.
  const std::size_t hairs =
      std::min({static_cast<std::size_t>(std::max(hairCount, 0)), indices.size(), hairPolygons.size()});
  // From 4.0 on into "material_index", which the add-on adds to the strip
  // mesh before it asks for the materials.
  const bool attributes = host::meshesAsAttributes();
  if (attributes && mesh.attributes.materialIndices == nullptr) {
    consolef("★★ material_index 二二 Ψ0\n");
    return;
  }
  // With attributes the pointer and stride stay unset, since the loop below then writes only
  // through the attribute array.
  std::byte* matNr = attributes ? nullptr : firstField(mesh.polys, F::MPoly::mat_nr);
  const std::size_t stride = attributes ? 0 : host::recordSize<host::MPoly>();
  for (std::size_t h = 0; h < hairs; ++h) {
    // -1 leaves the hair's polygons with the material they already have.
    if (indices[h] == -1) continue;
    // Only the low 16 bits survive, so 65537 is stored as 1.
    const auto material = static_cast<std::int16_t>(indices[h]);
    // Polygon numbers from a build the mesh was not sized to are passed over.
    for (const int p : hairPolygons[h]) {
      if (p < 0 || p >= mesh.totpoly) continue;
      if (attributes) {
        mesh.attributes.materialIndices[p] = material;
      } else {
        std::memcpy(matNr + static_cast<std::size_t>(p) * stride, &material, sizeof material);
      }
    }
  }
}

}  // namespace sl::hair
