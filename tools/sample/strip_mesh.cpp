/*
 * Reads a request's strip mesh into plain arrays and derives polygon groups and vertex normals for
 * the OBJ writer. Both the census and the object start from the same checked view, so the mesh's
 * counts are compared with the built ones before its elements are read. The census turns each
 * polygon into a group, its strip's kind - 1, which then selects both the material and the U band.
 * Index checks come before the normals, whose code indexes the arrays without any.
 */
#include "tools/sample/strip_mesh.h"

#include <cmath>
#include <stdexcept>

#include "host/mesh_view.h"

namespace sl::sample {
namespace {

namespace F = host::fields;

// One corner per polygon is enough, as takeCensus places a polygon by that vertex alone.
std::vector<std::uint32_t> polygonFirstVertices(const host::MeshView& mesh) {
  std::vector<std::uint32_t> first;
  for (std::int32_t p = 0; p < mesh.totpoly; ++p) {
    const std::int32_t start = host::faceStart(mesh, p);
    if (start < 0 || start >= mesh.totloop) throw std::runtime_error("a polygon starts outside the loops");
    first.push_back(host::cornerVert(mesh, start));
  }
  return first;
}

// The checked view of a request's mesh: it holds the built counts.
host::MeshView builtMesh(const RequestResult& request) {
  // The address is tested first, so that counts are never read from a null mesh.
  if (request.mesh.addr() == 0 || countsOf(request.mesh) != request.built)
    throw std::runtime_error("the strip mesh does not hold the built counts");
  const host::MeshView view = host::walkableMesh(request.mesh);
  // The view has totals of its own, and the loops over the mesh run to those; a view shorter than
  // the build would quietly lose elements.
  if (view.totvert != request.built.vertices || view.totloop != request.built.loops ||
      view.totpoly != request.built.polygons)
    throw std::runtime_error("the strip mesh cannot be walked whole");
  return view;
}

using Vec3 = std::array<float, 3>;

// Newell's sum over the edges, left unnormalised: its length is twice the polygon's area, which
// gives vertexNormals its weighting. The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 gives (0,
// 0, 2).
Vec3 newellNormal(const ObjObject& object, const ObjPolygon& p) {
  Vec3 n{0, 0, 0};
  for (std::int32_t i = 0; i < p.loopCount; ++i) {
    const auto here = static_cast<std::size_t>(p.loopStart + i);
    // The modulo joins the last corner back to the first, closing the outline.
    const auto next = static_cast<std::size_t>(p.loopStart + (i + 1) % p.loopCount);
    const Vec3& a = object.positions[object.loopVertices[here]];
    const Vec3& b = object.positions[object.loopVertices[next]];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return n;
}

}  // namespace

StripCensus censusOf(const RequestResult& request) {
  return takeCensus(request.lists.roots, request.lists.secondRow, request.built.vertices,
                    polygonFirstVertices(builtMesh(request)));
}

// The census must come from this same request, since polygonStrip is indexed by this mesh's
// polygon numbers.
ObjObject stripObject(const std::string& name, const RequestResult& request, const StripCensus& census) {
  const host::MeshView mesh = builtMesh(request);
  if (!host::holdsUvs(mesh)) throw std::runtime_error("the strip mesh has no UV layer");
  ObjObject object{name, {}, {}, {}, {}, {}};
  for (std::int32_t v = 0; v < mesh.totvert; ++v) {
    const float* co = host::vertexCo(mesh, v);
    object.positions.push_back({co[0], co[1], co[2]});
  }
  for (std::int32_t l = 0; l < mesh.totloop; ++l) {
    object.loopVertices.push_back(host::cornerVert(mesh, l));
    // From 4.0 on a UV map holds the two coordinates alone.
    const float* uv = mesh.attributes.uvs != nullptr ? mesh.attributes.uvs + 2 * static_cast<std::ptrdiff_t>(l)
                                                     : mesh.loopUVs.at(l).ptr(F::MLoopUV::uv);
    object.loopUVs.push_back({uv[0], uv[1]});
  }
  for (std::int32_t p = 0; p < mesh.totpoly; ++p) {
    const auto strip = static_cast<std::size_t>(census.polygonStrip[static_cast<std::size_t>(p)]);
    // Kinds start at 1 and groups at 0, so kind 3 goes to group 2, the entry "strip_kind3" in
    // stripKindGroups.
    object.polygons.push_back({host::faceStart(mesh, p), host::faceSize(mesh, p), census.strips[strip].kind - 1});
  }
  // Polygon ranges and loop vertices must both be checked before vertexNormals runs, as it follows
  // them straight into the arrays.
  for (const ObjPolygon& p : object.polygons) {
    const auto end = static_cast<std::size_t>(p.loopStart) + static_cast<std::size_t>(p.loopCount);
    if (p.loopStart < 0 || p.loopCount < 3 || end > object.loopVertices.size())
      throw std::runtime_error(name + ": a polygon outside the loops");
  }
  for (const std::uint32_t v : object.loopVertices) {
    if (v >= object.positions.size()) throw std::runtime_error(name + ": a loop past the vertices");
  }
  object.normals = vertexNormals(object);
  return object;
}

// Uses each polygon's group as an index into the bands, so groups must be 0 to 3, as stripObject
// sets them, and every loop needs its texture coordinate.
void checkUvBands(const ObjObject& object) {
  constexpr float kBandStart[kStripKinds] = {0.005f, 0.111f, 0.313f, 0.611f};
  constexpr float kBandEnd[kStripKinds] = {0.101f, 0.303f, 0.601f, 0.995f};
  // Far smaller than the 0.01 gap between neighbouring bands, so the widened bands still do not
  // overlap: group 1 accepts U from 0.1109 to 0.3031. V gets no slack.
  constexpr float kSlack = 1e-4f;
  for (const ObjPolygon& p : object.polygons) {
    const auto kind = static_cast<std::size_t>(p.group);
    for (std::int32_t l = p.loopStart; l < p.loopStart + p.loopCount; ++l) {
      const auto& uv = object.loopUVs[static_cast<std::size_t>(l)];
      if (uv[0] < kBandStart[kind] - kSlack || uv[0] > kBandEnd[kind] + kSlack || uv[1] < 0.0f || uv[1] > 1.0f) {
        throw std::runtime_error(object.name + ": a UV outside the band of its strip kind");
      }
    }
  }
}

std::vector<std::array<float, 3>> vertexNormals(const ObjObject& object) {
  std::vector<Vec3> sums(object.positions.size(), Vec3{0, 0, 0});
  for (const ObjPolygon& p : object.polygons) {
    const Vec3 n = newellNormal(object, p);
    // The whole polygon normal goes to each of its corners, so a polygon of twice the area pulls
    // twice as hard.
    for (std::int32_t l = p.loopStart; l < p.loopStart + p.loopCount; ++l) {
      Vec3& sum = sums[object.loopVertices[static_cast<std::size_t>(l)]];
      for (int i = 0; i < 3; ++i) sum[i] += n[i];
    }
  }
  for (Vec3& n : sums) {
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The sum vanishes for a vertex without polygons or where normals cancel out. Such a length,
    // or one that is infinite or not a number, gets the fixed upward normal instead of a division.
    n = length > 1e-20f && std::isfinite(length) ? Vec3{n[0] / length, n[1] / length, n[2] / length}
                                                  : Vec3{0.0f, 0.0f, 1.0f};
  }
  return sums;
}

// The order matters: the position in this list is the group number that stripObject stores, kind -
// 1.
std::vector<ObjGroup> stripKindGroups() {
  return {{"strip_kind1", {0.85f, 0.55f, 0.25f}},
          {"strip_kind2", {0.35f, 0.70f, 0.30f}},
          {"strip_kind3", {0.25f, 0.45f, 0.85f}},
          {"strip_kind4", {0.75f, 0.30f, 0.70f}}};
}

}  // namespace sl::sample
