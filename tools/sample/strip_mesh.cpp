#include "tools/sample/strip_mesh.h"

#include <cmath>
#include <stdexcept>

#include "host/mesh_view.h"

namespace sl::sample {
namespace {

namespace F = host::fields;

// The checked view of a request's mesh: it holds the built counts.
host::MeshView builtMesh(const RequestResult& request) {
  if (request.mesh.addr() == 0 || countsOf(request.mesh) != request.built)
    throw std::runtime_error("the strip mesh does not hold the built counts");
  const host::MeshView view = host::walkableMesh(request.mesh);
  if (view.totvert != request.built.vertices || view.totloop != request.built.loops ||
      view.totpoly != request.built.polygons)
    throw std::runtime_error("the strip mesh cannot be walked whole");
  return view;
}

StripMeshData hostMeshData(const RequestResult& request) {
  const host::MeshView mesh = builtMesh(request);
  if (!host::holdsUvs(mesh)) throw std::runtime_error("the strip mesh has no UV layer");
  StripMeshData data;
  for (std::int32_t v = 0; v < mesh.totvert; ++v) {
    const float* co = host::vertexCo(mesh, v);
    data.positions.push_back({co[0], co[1], co[2]});
  }
  for (std::int32_t l = 0; l < mesh.totloop; ++l) {
    data.loopVertices.push_back(host::cornerVert(mesh, l));
    // From 4.0 on a UV map holds the two coordinates alone.
    const float* uv = mesh.attributes.uvs != nullptr ? mesh.attributes.uvs + 2 * static_cast<std::ptrdiff_t>(l)
                                                     : mesh.loopUVs.at(l).ptr(F::MLoopUV::uv);
    data.loopUVs.push_back({uv[0], uv[1]});
  }
  for (std::int32_t p = 0; p < mesh.totpoly; ++p) data.polygons.push_back({host::faceStart(mesh, p), host::faceSize(mesh, p)});
  return data;
}

// The arrays the plain exports gave, held to the built counts.
const StripMeshData& plainMeshData(const RequestResult& request) {
  const StripMeshData& data = *request.meshData;
  if (static_cast<std::int64_t>(data.positions.size()) != request.built.vertices ||
      static_cast<std::int64_t>(data.loopVertices.size()) != request.built.loops ||
      static_cast<std::int64_t>(data.loopUVs.size()) != request.built.loops ||
      static_cast<std::int64_t>(data.polygons.size()) != request.built.polygons)
    throw std::runtime_error("the strip arrays do not hold the built counts");
  return data;
}

std::vector<std::uint32_t> polygonFirstVertices(const StripMeshData& mesh) {
  std::vector<std::uint32_t> first;
  for (const auto& [start, count] : mesh.polygons) {
    if (start < 0 || static_cast<std::size_t>(start) >= mesh.loopVertices.size())
      throw std::runtime_error("a polygon starts outside the loops");
    first.push_back(mesh.loopVertices[static_cast<std::size_t>(start)]);
  }
  return first;
}

using Vec3 = std::array<float, 3>;

Vec3 newellNormal(const ObjObject& object, const ObjPolygon& p) {
  Vec3 n{0, 0, 0};
  for (std::int32_t i = 0; i < p.loopCount; ++i) {
    const auto here = static_cast<std::size_t>(p.loopStart + i);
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

StripMeshData meshDataOf(const RequestResult& request) {
  return request.meshData ? plainMeshData(request) : hostMeshData(request);
}

StripCensus censusOf(const RequestResult& request) {
  return takeCensus(request.lists.roots, request.lists.secondRow, request.built.vertices,
                    polygonFirstVertices(meshDataOf(request)));
}

ObjObject stripObject(const std::string& name, const RequestResult& request, const StripCensus& census) {
  StripMeshData mesh = meshDataOf(request);
  ObjObject object{name, std::move(mesh.positions), std::move(mesh.loopVertices), std::move(mesh.loopUVs), {}, {}};
  for (std::size_t p = 0; p < mesh.polygons.size(); ++p) {
    const auto strip = static_cast<std::size_t>(census.polygonStrip[p]);
    object.polygons.push_back({mesh.polygons[p][0], mesh.polygons[p][1], census.strips[strip].kind - 1});
  }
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

void checkUvBands(const ObjObject& object) {
  constexpr float kBandStart[kStripKinds] = {0.005f, 0.111f, 0.313f, 0.611f};
  constexpr float kBandEnd[kStripKinds] = {0.101f, 0.303f, 0.601f, 0.995f};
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
    for (std::int32_t l = p.loopStart; l < p.loopStart + p.loopCount; ++l) {
      Vec3& sum = sums[object.loopVertices[static_cast<std::size_t>(l)]];
      for (int i = 0; i < 3; ++i) sum[i] += n[i];
    }
  }
  for (Vec3& n : sums) {
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    n = length > 1e-20f && std::isfinite(length) ? Vec3{n[0] / length, n[1] / length, n[2] / length}
                                                  : Vec3{0.0f, 0.0f, 1.0f};
  }
  return sums;
}

std::vector<ObjGroup> stripKindGroups() {
  return {{"strip_kind1", {0.85f, 0.55f, 0.25f}},
          {"strip_kind2", {0.35f, 0.70f, 0.30f}},
          {"strip_kind3", {0.25f, 0.45f, 0.85f}},
          {"strip_kind4", {0.75f, 0.30f, 0.70f}}};
}

}  // namespace sl::sample
