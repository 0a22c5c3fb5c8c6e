/*
 * Moves data between the shared hair state and the host's mesh, object and particle records.
 * applyBuiltGeometry writes the built polygons to a mesh in list order, and setUV and
 * applyMaterialIndices then address those polygons by number, so they belong after it and on the
 * same mesh. The two centre writers load a mesh into the same hairStateG.geometryG that
 * applyBuiltGeometry reads, so a pending build has to be applied before they run. Missing records
 * are mostly reported and answered with zero or an early return.
 */
#include "hair/strip_output.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "hair/built_geometry.h"
#include "hair/mesh_writer.h"
#include "hair/object_geometry.h"
#include "hair/scalp_readers.h"
#include "math/matrix.h"
#include "runtime/console.h"
#include "runtime/report.h"
#include "runtime/settings.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/mesh/ZOZA_mesh集";

// Reports a missing record or caller array under function; gives missing.
bool reportedMissing(bool missing, const char* function, const char* condition) {
  if (missing) SL_REPORT(function, "__", "◆", condition);
  return missing;
}

// The object's mesh; a null object or object data is reported under function.
Ref<host::Mesh> meshOf(Ref<host::Object> object, const char* function) {
  if (reportedMissing(!object, function, "o 二二 Ψ0")) return {};
  const Ref<host::Mesh> mesh(object.get(F::Object::data));
  // The result can be ignored here because a null mesh is returned as it is, and callers test it
  // before use.
  reportedMissing(!mesh, function, "o->data 二二 Ψ0");
  return mesh;
}

void store(float* out, const float3& v) { std::memcpy(out, &v, sizeof v); }

// The mean of the corners' positions; none when no corner names a vertex.
std::optional<float3> cornerMean(std::span<const std::uint32_t> corners, const VertexPositions& positions) {
  float3 sum{0.0f, 0.0f, 0.0f};
  int n = 0;
  for (const std::uint32_t v : corners) {
    // A corner naming no vertex is left out of both the sum and the divisor. With corners 0, 1 and
    // 9 on a mesh of four vertices, the mean is that of vertices 0 and 1, scaled by 1/2.
    if (v >= static_cast<std::uint32_t>(positions.count())) continue;
    const float* co = positions.at(static_cast<int>(v));
    sum += float3{co[0], co[1], co[2]};
    ++n;
  }
  if (n == 0) return std::nullopt;
  return sum * (1.0f / static_cast<float>(n));
}

// The sum is taken in 64 bits so that two large 32-bit fields cannot overflow and pass as a small
// number. With 12 loops, start 8 and 4 corners just fit (12 <= 12), while start 9 does not.
bool loopsFit(Ref<host::MPoly> poly, std::int32_t loopCount) {
  const std::int64_t start = poly.get(F::MPoly::loopstart);
  const std::int64_t corners = poly.get(F::MPoly::totloop);
  return start >= 0 && corners >= 0 && start + corners <= loopCount;
}

// Whether the mesh loader can walk the mesh's polygons: the arrays are there
// and every polygon's corners lie inside the loop array.
bool polygonsReadable(Ref<host::Mesh> mesh, const char* function) {
  const std::int32_t polyCount = mesh.get(F::Mesh::totpoly);
  const std::int32_t loopCount = mesh.get(F::Mesh::totloop);
  const Ref<host::MPoly> polys(mesh.get(F::Mesh::mpoly));
  // A mesh without polygons counts as readable before its arrays are looked at, since both may
  // then be null.
  if (polyCount <= 0) return true;
  if (!polys || (loopCount > 0 && mesh.get(F::Mesh::mloop) == 0)) {
    SL_REPORT(function, "__", "◆", "me->mpoly 二二 Ψ0 || me->mloop 二二 Ψ0");
    return false;
  }
  for (std::int32_t p = 0; p < polyCount; ++p) {
    if (loopsFit(polys.at(p), loopCount)) continue;
    SL_REPORT(function, "__", "◆", "loopstart + totloop > me->totloop");
    return false;
  }
  return true;
}

}  // namespace

int meshVertexCount(Ref<host::Object> object) {
  const Ref<host::Mesh> mesh = meshOf(object, "meshVertexCount");
  return mesh ? mesh.get(F::Mesh::totvert) : 0;
}

int meshPolygonCount(Ref<host::Object> object) {
  const Ref<host::Mesh> mesh = meshOf(object, "meshPolygonCount");
  return mesh ? mesh.get(F::Mesh::totpoly) : 0;
}

int writePositions(Ref<host::Object> object, const float* positions, int count) {
  if (reportedMissing(positions == nullptr, "writePositions", "Lf3 二二 Ψ0")) return 0;
  const Ref<host::Mesh> mesh = meshOf(object, "writePositions");
  if (!mesh) return 0;
  const VertexPositions target(object, mesh);
  // A negative count becomes 0 and a large one is cut to the mesh's vertices, so 10 positions for
  // 8 vertices write 8. The return value tells the caller how many were taken.
  const int n = std::min(std::max(count, 0), target.count());
  for (int i = 0; i < n; ++i) std::memcpy(target.at(i), positions + 3 * i, 3 * sizeof(float));
  return n;
}

// The caller's array needs three floats for each polygon that the load yields; the result of
// polygon p starts at centres + 3 * p.
void writePolygonCentres(Ref<host::Object> object, float* centres, bool world, bool triangles) {
  if (reportedMissing(centres == nullptr, "writePolygonCentres", "Lf3 二二 Ψ0")) return;
  const Ref<host::Mesh> mesh = meshOf(object, "writePolygonCentres");
  if (!mesh || !polygonsReadable(mesh, "writePolygonCentres")) return;
  BuiltGeometry& geometry = hairStateG.geometryG;
  loadMeshPolygons(geometry, object, triangles);
  const VertexPositions positions(object, mesh);
  const mat4 obmat = worldMatrix(object);
  for (std::size_t p = 0; p < geometry.polygons.size(); ++p) {
    const std::optional<float3> mean = cornerMean(geometry.polygons[p], positions);
    // Without a usable corner, a local centre leaves its slot as the caller had it, while a world
    // centre is written as the transformed origin. Later polygons keep their own slots either way.
    if (!mean && !world) continue;
    if (!mean) consolef("★★ Ξ(v,f) :f= 0 \n");
    const float3 centre = mean.value_or(float3{0.0f, 0.0f, 0.0f});
    store(centres + 3 * p, world ? mul_m4_v3(obmat, centre) : centre);
  }
}

// Each entry of records is the address of a three-float target, or 0 to pass that one over.
// Entries follow the fan triangles or the polygons, depending on the flag, and the centres are
// written in world space.
void writeCentreRecords(Ref<host::Object> object, bool fanTriangles, const std::uint64_t* records) {
  if (reportedMissing(records == nullptr, "writeCentreRecords", "Ψ2f 二二 Ψ0")) return;
  const Ref<host::Mesh> mesh = meshOf(object, "writeCentreRecords");
  if (!mesh || !polygonsReadable(mesh, "writeCentreRecords")) return;
  BuiltGeometry& geometry = hairStateG.geometryG;
  loadMeshPolygons(geometry, object, fanTriangles);
  const VertexPositions positions(object, mesh);
  const mat4 obmat = worldMatrix(object);
  const auto put = [&](std::size_t i, std::span<const std::uint32_t> corners) {
    if (records[i] == 0) return;
    const float3 centre = mul_m4_v3(obmat, cornerMean(corners, positions).value_or(float3{0.0f, 0.0f, 0.0f}));
    std::memcpy(reinterpret_cast<void*>(records[i]), &centre, sizeof centre);
  };
  if (fanTriangles) {
    for (std::size_t i = 0; i < geometry.fanTriangles.size(); ++i) put(i, geometry.fanTriangles[i]);
  } else {
    for (std::size_t i = 0; i < geometry.polygons.size(); ++i) put(i, geometry.polygons[i]);
  }
}

std::uint64_t otherObjectAddress(Ref<host::Object> object) {
  const char* function = SL_U8("oΔ另1物体指针");
  if (reportedMissing(!object, function, "o 二二 Ψ0")) return 0;
  const PropertySlot slot = topLevelSlot(object);
  if (const Ref<host::IDProperty> held = idp巜s_("oA", slot, SL_HERE(function))) {
    // The host keeps 64-bit values in data.val and the word after it.
    std::uint64_t value;
    std::memcpy(&value, reinterpret_cast<const void*>(held.fieldAddr(F::IDProperty::data_val)), sizeof value);
    return value;
  }
  // This result is not used: a failed lookup answers 0 even after the second call, so callers must
  // take 0 as no address.
  idp巜s_("oS", slot, SL_HERE(function));
  consolef("C__oΔΔ返回物体指针没有idp找\n");
  return 0;
}

void applyBuiltGeometry(Ref<host::Mesh> mesh) {
  BuiltGeometry& g = hairStateG.geometryG;
  writeMesh(mesh, {.vertices = g.vertices,
                   .polygons = g.polygons,
                   .cornerEdges = &g.cornerEdges,
                   .edges = &g.edges,
                   .deriveEdges = true});
}

void setUV(Ref<host::Mesh> mesh, const UvList* source) {
  if (reportedMissing(!mesh, "setUV", "me 二二 Ψ0")) return;
  UvList& list = hairStateG.uvListG;
  // A null or empty source means that the UVs already in the shared list are used. A given one
  // replaces them, and stays there even if the mesh turns out to have no UV layer below.
  if (source != nullptr && source != &list && !source->empty()) list = *source;
  const Ref<host::MLoopUV> uvs(mesh.get(F::Mesh::mloopuv));
  const Ref<host::MPoly> polys(mesh.get(F::Mesh::mpoly));
  const std::int32_t polyCount = polys ? mesh.get(F::Mesh::totpoly) : 0;
  if (list.empty() || !uvs || polyCount < 1) return;
  const std::int32_t loopCount = mesh.get(F::Mesh::totloop);
  // Entry p belongs to polygon p, so surplus entries or surplus polygons are left alone.
  const std::size_t entries = std::min(list.size(), static_cast<std::size_t>(polyCount));
  for (std::size_t p = 0; p < entries; ++p) {
    const Ref<host::MPoly> poly = polys.at(p);
    // A polygon whose corners leave the loop array gets no UVs.
    if (!loopsFit(poly, loopCount)) continue;
    const std::int32_t start = poly.get(F::MPoly::loopstart);
    auto& corners = list[p];
    // The reference makes this resize change the shared list itself. Four UVs for a triangle lose
    // the last one, and three for a quad gain a corner at (0, 0). loopsFit has already ruled out a
    // negative totloop, which the cast would turn into a huge size.
    corners.resize(static_cast<std::size_t>(poly.get(F::MPoly::totloop)), UvCorner{0.0f, 0.0f, 0});
    for (std::size_t c = 0; c < corners.size(); ++c) {
      const Ref<host::MLoopUV> uv = uvs.at(start + static_cast<std::ptrdiff_t>(c));
      uv.ptr(F::MLoopUV::uv)[0] = corners[c].u;
      uv.ptr(F::MLoopUV::uv)[1] = corners[c].v;
      uv.set(F::MLoopUV::flag, corners[c].flag);
    }
  }
}

// Copies the hair's keys into positions, which needs room for 3 * totkey floats, and adds up the
// distances between neighbours.
float hairLength(Ref<host::ParticleData> particle, float* positions) {
  const char* function = "hairLength";
  if (reportedMissing(positions == nullptr, function, "Lf3 二二 Ψ0")) return 0.0f;
  if (reportedMissing(!particle, function, "pd 二二 Ψ0")) return 0.0f;
  const Ref<host::HairKey> keys(particle.get(F::ParticleData::hair));
  const std::int32_t count = particle.get(F::ParticleData::totkey);
  // A particle without keys may have a null array; it is not reported and its length is 0.
  if (reportedMissing(count > 0 && !keys, function, "pd.hair 二二 NULL")) return 0.0f;
  float total = 0.0f;
  float3 previous{0.0f, 0.0f, 0.0f};
  for (std::int32_t k = 0; k < count; ++k) {
    const float* co = keys.at(k).ptr(F::HairKey::world_co);
    const float3 point{co[0], co[1], co[2]};
    store(positions + 3 * k, point);
    // The first key has no predecessor, and previous still holds the origin, which would add a
    // false segment. Keys at (0,0,0), (0,0,1) and (0,2,1) give 1 + 2 = 3.
    if (k > 0) {
      const float segment = length(point - previous);
      total += segment;
      consolef("f长=  %f   f累长=  %f   \n", static_cast<double>(segment), static_cast<double>(total));
    }
    previous = point;
  }
  return total;
}

void applyMaterialIndices(Ref<host::Object> object, int hairCount) {
  const std::vector<int>& indices = hairStateG.materialIndexG;
  if (indices.empty()) {
    consolef("!!!毛序i材质ξG.empty  \n");
    return;
  }
  const Ref<host::Mesh> mesh = meshOf(object, "applyMaterialIndices");
  if (!mesh) return;
  const Ref<host::MPoly> polys(mesh.get(F::Mesh::mpoly));
  // With no polygon array the count is 0, so the range test in the loop rejects each number before
  // polys is used.
  const std::int32_t polyCount = polys ? mesh.get(F::Mesh::totpoly) : 0;
  const auto& hairPolygons = hairStateG.hairPolygonsG;
  // The smallest of the three bounds keeps h valid in both lists, and a negative hairCount gives
  // no hairs.
  const std::size_t hairs =
      std::min({static_cast<std::size_t>(std::max(hairCount, 0)), indices.size(), hairPolygons.size()});
  for (std::size_t h = 0; h < hairs; ++h) {
    // -1 leaves the material number of this hair's polygons unchanged.
    if (indices[h] == -1) continue;
    // Polygon numbers from a build the mesh was not sized to are passed over.
    for (const int p : hairPolygons[h]) {
      if (p >= 0 && p < polyCount) polys.at(p).set(F::MPoly::mat_nr, static_cast<std::int16_t>(indices[h]));
    }
  }
}

}  // namespace sl::hair
