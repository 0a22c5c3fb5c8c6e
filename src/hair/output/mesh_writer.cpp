#include "hair/output/mesh_writer.h"

#include <array>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "diagnostics/report.h"
#include "hair/output/record_blocks.h"
#include "hair/output/strip_output.h"
#include "runtime/pool_scan_ranges.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/mesh/ZOZA_mesh集";

bool holds(std::int32_t hostCount, std::size_t n) { return hostCount >= 0 && static_cast<std::size_t>(hostCount) == n; }

// The host keeps a null array only for no elements.
bool present(bool holds, std::size_t n) { return n == 0 || holds; }

bool withEdges(const MeshWrite& write) { return write.cornerEdges != nullptr && write.edges != nullptr; }

// Below a limit of at most 2^31, i <= limit - 1 exactly when neither i nor
// (limit - 1) - i, taken modulo 2^32, has its top bit set: the bits are
// gathered with OR, which runs as wide as the machine allows, where a test
// that stops at the first miss runs one number at a time; a miss is the
// rare case. Larger limits compare the largest number.
bool allBelow(const std::uint32_t* indices, std::size_t n, std::size_t limit) {
  if (n == 0) return true;
  if (limit == 0) return false;
  if (limit > std::size_t{1} << 31) {
    std::uint32_t largest = 0;
    for (std::size_t k = 0; k < n; ++k) largest = std::max(largest, indices[k]);
    return largest < limit;
  }
  const auto last = static_cast<std::uint32_t>(limit - 1);
  std::uint32_t over = 0;
  for (std::size_t k = 0; k < n; ++k) over |= indices[k] | (last - indices[k]);
  return (over >> 31) == 0;
}

bool allBelow(runtime::WorkerPool* pool, std::span<const std::uint32_t> indices, std::size_t limit) {
  return holdsForAll(pool, indices.size(), [&](std::size_t begin, std::size_t end) {
    return allBelow(indices.data() + begin, end - begin, limit);
  });
}

// The pairs lie end to end, as one array of vertex numbers.
bool allBelow(runtime::WorkerPool* pool, const EdgePairs& edges, std::size_t limit) {
  static_assert(sizeof(EdgePairs::value_type) == 2 * sizeof(std::uint32_t));
  const auto* ends = reinterpret_cast<const std::uint32_t*>(edges.data());
  return allBelow(pool, std::span<const std::uint32_t>(ends, 2 * edges.size()), limit);
}

// Read as bits: a float is finite unless its exponent bits are all set,
// and exactly then adding one below them carries into the top bit. The
// bits are gathered as allBelow gathers them.
bool allFinite(runtime::WorkerPool* pool, std::span<const float3> vertices) {
  static_assert(sizeof(float3) == 3 * sizeof(float));
  constexpr std::uint32_t kExponent = 0x7f800000u;
  constexpr std::uint32_t kBelowExponent = 0x00800000u;
  const auto* bits = reinterpret_cast<const std::byte*>(vertices.data());
  return holdsForAll(pool, 3 * vertices.size(), [bits](std::size_t begin, std::size_t end) {
    std::uint32_t over = 0;
    for (std::size_t i = begin; i < end; ++i) {
      std::uint32_t word;
      std::memcpy(&word, bits + i * sizeof word, sizeof word);
      over |= (word & kExponent) + kBelowExponent;
    }
    return (over >> 31) == 0;
  });
}

// Whether both tables hold lists of the same lengths, one for one (then
// their items line up end to end, as writeLoops takes them): both begin at
// item 0, so exactly when the lists start at the same items.
bool sameShape(const PolygonLists& a, const PolygonLists& b) {
  const std::span<const std::uint32_t> as = a.starts();
  const std::span<const std::uint32_t> bs = b.starts();
  return as.size() == bs.size() && std::memcmp(as.data(), bs.data(), as.size_bytes()) == 0;
}

// Why the buffers cannot go into the mesh, as the condition its report
// names; null when they fit. Edge buffers are checked as well as sized since
// a mesh reload may have replaced the polygons they were derived from.
const char* misfit(const host::MeshView& mesh, const MeshWrite& write) {
  const std::size_t vertices = write.vertices.size();
  const std::size_t polygons = write.polygons.size();
  const std::size_t loops = write.polygons.items().size();
  if (!holds(mesh.totvert, vertices)) return "me->totvert != vertices";
  // Settings that are finite but huge can still overflow a position; the
  // host mesh never receives one.
  if (!allFinite(write.pool, write.vertices)) return "vertex 非有限 (NaN/inf)";
  if (!present(host::holdsVertices(mesh), vertices)) return "me->mvert 二二 Ψ0";
  if (!holds(mesh.totpoly, polygons)) return "me->totpoly != polygons";
  if (!present(host::holdsFaces(mesh), polygons)) return "me->mpoly 二二 Ψ0";
  if (!holds(mesh.totloop, loops)) return "me->totloop != loops";
  if (!present(host::holdsCorners(mesh), loops)) return "me->mloop 二二 Ψ0";
  if (!allBelow(write.pool, write.polygons.items(), vertices)) return "polygon vertex >= vertices";
  if (write.materialIndices != nullptr && write.materialIndices->size() != polygons) return "materials != polygons";
  if (!withEdges(write)) return nullptr;
  const std::size_t edges = write.edges->size();
  if (!holds(mesh.totedge, edges)) return "me->totedge != edges";
  if (!present(host::holdsEdges(mesh), edges)) return "me->medge 二二 Ψ0";
  if (host::meshesAsAttributes() && !present(mesh.attributes.cornerEdges != nullptr, loops)) return "me->mloop 二二 Ψ0";
  if (!sameShape(*write.cornerEdges, write.polygons)) return "corner edges != polygon corners";
  if (!allBelow(write.pool, write.cornerEdges->items(), edges)) return "corner edge >= edges";
  if (!allBelow(write.pool, *write.edges, vertices)) return "edge vertex >= vertices";
  return nullptr;
}

// The legacy tessellated faces no longer describe the mesh. Blender 3.4
// keeps none outside file reading, so there is nothing to drop there.
void dropLegacyFaces(Ref<host::Mesh> mesh) {
  if (!F::Mesh::mface.present()) return;
  mesh.set(F::Mesh::mface, std::uint64_t{0});
  mesh.set(F::Mesh::mtface, std::uint64_t{0});
  mesh.set(F::Mesh::tface, std::uint64_t{0});
  mesh.set(F::Mesh::mcol, std::uint64_t{0});
  mesh.set(F::Mesh::texcomesh, std::uint64_t{0});
  mesh.set(F::Mesh::totface, std::int32_t{0});
}

// The writers, defined below writeMesh. Each walks one host array a block
// at a time (record_blocks.h). MVert.co:
void writeVertices(const host::MeshView& mesh, std::span<const float3> vertices, runtime::WorkerPool* pool);
// MEdge.v1, v2:
void writeEdges(const host::MeshView& mesh, const EdgePairs& edges, runtime::WorkerPool* pool);
// MPoly.loopstart, totloop and, with materials, mat_nr:
void writePolygons(const host::MeshView& mesh, const MeshWrite& write);
// MLoop.v and, with edges, e:
void writeLoops(const host::MeshView& mesh, const MeshWrite& write);
// From 4.0 on, in the named attributes instead of MPoly and MLoop:
void writeFaceOffsets(const host::MeshView& mesh, const MeshWrite& write);
void writeCornerAttributes(const host::MeshView& mesh, const MeshWrite& write);

}  // namespace

bool writeMesh(Ref<host::Mesh> mesh, const MeshWrite& write) {
  // The counts already equal the buffers' sizes once they fit, so they are
  // left as the add-on set them.
  // The writer overwrites what the polygons and loops hold, so it takes the
  // arrays as they stand and checks only that they have the written sizes.
  const host::MeshView arrays = host::meshArrays(mesh);
  const char* condition = mesh ? misfit(arrays, write) : "me 二二 Ψ0";
  if (condition != nullptr) {
    SL_REPORT(SL_U8("writeMesh"), "__", "◆", condition);
    return false;
  }
  writeVertices(arrays, write.vertices, write.pool);
  if (withEdges(write)) writeEdges(arrays, *write.edges, write.pool);
  writePolygons(arrays, write);
  writeLoops(arrays, write);
  if (write.uvList != nullptr && write.uvSource != nullptr) {
    setUV(*write.uvList, runtime::checkMeshOn(write.pool, mesh).view, write.uvSource, write.pool);
  }
  dropLegacyFaces(mesh);
  return true;
}

namespace {

void writeVertices(const host::MeshView& mesh, std::span<const float3> vertices, runtime::WorkerPool* pool) {
  if (host::meshesAsAttributes()) {
    float* positions = mesh.attributes.positions;
    const float* from = reinterpret_cast<const float*>(vertices.data());
    writeInBlocks(pool, positions, 3 * vertices.size(), [positions, from](std::size_t begin, std::size_t end) {
      std::memcpy(positions + begin, from + begin, (end - begin) * sizeof(float));
    });
    return;
  }
  std::byte* co = firstField(mesh.verts, F::MVert::co);
  const std::size_t stride = host::recordSize<host::MVert>();
  // The writes take copies of what they read, which the record bytes they
  // write cannot alias, so that the loops keep them in registers.
  const float3* from = vertices.data();
  writeInBlocks(pool, mesh.verts, vertices.size(), [co, stride, from](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) std::memcpy(co + i * stride, from + i, sizeof(float3));
  });
}

void writeEdges(const host::MeshView& mesh, const EdgePairs& edges, runtime::WorkerPool* pool) {
  if (host::meshesAsAttributes()) {
    std::int32_t* ends = mesh.attributes.edgeVerts;
    const auto* from = reinterpret_cast<const std::uint32_t*>(edges.data());
    writeInBlocks(pool, ends, 2 * edges.size(), [ends, from](std::size_t begin, std::size_t end) {
      std::memcpy(ends + begin, from + begin, (end - begin) * sizeof(std::int32_t));
    });
    return;
  }
  std::byte* v1 = firstField(mesh.edges, F::MEdge::v1);
  std::byte* v2 = firstField(mesh.edges, F::MEdge::v2);
  const std::size_t stride = host::recordSize<host::MEdge>();
  const std::array<std::uint32_t, 2>* from = edges.data();
  // Where v2 follows v1, as in every served build, a pair goes in whole.
  if (v2 == v1 + sizeof(std::uint32_t)) {
    writeInBlocks(pool, mesh.edges, edges.size(), [v1, stride, from](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) std::memcpy(v1 + i * stride, &from[i], sizeof from[i]);
    });
    return;
  }
  writeInBlocks(pool, mesh.edges, edges.size(), [v1, v2, stride, from](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      std::memcpy(v1 + i * stride, &from[i][0], sizeof(std::uint32_t));
      std::memcpy(v2 + i * stride, &from[i][1], sizeof(std::uint32_t));
    }
  });
}

// Each polygon's corners follow the one before's in the loops, as they do in
// the buffer, so a polygon's loopstart is where its corners begin there.
void writePolygons(const host::MeshView& mesh, const MeshWrite& write) {
  if (host::meshesAsAttributes()) return writeFaceOffsets(mesh, write);
  std::byte* loopstart = firstField(mesh.polys, F::MPoly::loopstart);
  std::byte* totloop = firstField(mesh.polys, F::MPoly::totloop);
  std::byte* matNr = firstField(mesh.polys, F::MPoly::mat_nr);
  const std::size_t stride = host::recordSize<host::MPoly>();
  const std::uint32_t* starts = write.polygons.starts().data();
  const int* materials = write.materialIndices != nullptr ? write.materialIndices->data() : nullptr;
  writeInBlocks(write.pool, mesh.polys, write.polygons.size(), [=](std::size_t begin, std::size_t end) {
    for (std::size_t p = begin; p < end; ++p) {
      const auto start = static_cast<std::int32_t>(starts[p]);
      const auto size = static_cast<std::int32_t>(starts[p + 1] - starts[p]);
      std::memcpy(loopstart + p * stride, &start, sizeof start);
      std::memcpy(totloop + p * stride, &size, sizeof size);
      if (materials != nullptr) {
        const auto material = static_cast<std::int16_t>(materials[p]);
        std::memcpy(matNr + p * stride, &material, sizeof material);
      }
    }
  });
}

// From 4.0 on: each face's first corner, then the corner count after the
// last face; the material indices where the mesh has them ("material_index",
// which the host adds once a face has another material than the first).
void writeFaceOffsets(const host::MeshView& mesh, const MeshWrite& write) {
  std::int32_t* offsets = mesh.attributes.faceOffsets;
  const std::size_t faces = write.polygons.size();
  if (faces == 0) return;
  // The starts end with the corner count, which goes after the last face.
  const std::uint32_t* starts = write.polygons.starts().data();
  writeInBlocks(write.pool, offsets, faces + 1, [=](std::size_t begin, std::size_t end) {
    std::memcpy(offsets + begin, starts + begin, (end - begin) * sizeof(std::int32_t));
  });
  std::int32_t* materials = mesh.attributes.materialIndices;
  if (write.materialIndices == nullptr || materials == nullptr) return;
  const int* from = write.materialIndices->data();
  writeInBlocks(write.pool, materials, faces, [=](std::size_t begin, std::size_t end) {
    for (std::size_t p = begin; p < end; ++p) materials[p] = static_cast<std::int16_t>(from[p]);
  });
}

// From 4.0 on the corners' vertices and edges are arrays of their own.
void writeCornerAttributes(const host::MeshView& mesh, const MeshWrite& write) {
  const std::span<const std::uint32_t> corners = write.polygons.items();
  const auto copy = [&](std::int32_t* to, const std::uint32_t* from) {
    writeInBlocks(write.pool, to, corners.size(), [to, from](std::size_t begin, std::size_t end) {
      std::memcpy(to + begin, from + begin, (end - begin) * sizeof(std::int32_t));
    });
  };
  copy(mesh.attributes.cornerVerts, corners.data());
  if (withEdges(write)) copy(mesh.attributes.cornerEdges, write.cornerEdges->items().data());
}

// The loops in buffer order: the polygons' corners end to end, with the
// corner edges beside them (the same shape, as misfit checked).
void writeLoops(const host::MeshView& mesh, const MeshWrite& write) {
  if (host::meshesAsAttributes()) return writeCornerAttributes(mesh, write);
  const std::span<const std::uint32_t> corners = write.polygons.items();
  std::byte* v = firstField(mesh.loops, F::MLoop::v);
  std::byte* e = firstField(mesh.loops, F::MLoop::e);
  const std::size_t stride = host::recordSize<host::MLoop>();
  const std::uint32_t* edges = withEdges(write) ? write.cornerEdges->items().data() : nullptr;
  const std::uint32_t* from = corners.data();
  // Where e follows v, as in every served build, both go in as one word.
  if (edges != nullptr && e == v + sizeof(std::uint32_t)) {
    writeInBlocks(write.pool, mesh.loops, corners.size(), [v, stride, from, edges](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        const std::array<std::uint32_t, 2> pair{from[i], edges[i]};
        std::memcpy(v + i * stride, pair.data(), sizeof pair);
      }
    });
    return;
  }
  writeInBlocks(write.pool, mesh.loops, corners.size(), [v, e, stride, from, edges](std::size_t begin, std::size_t end) {
    if (edges == nullptr) {
      for (std::size_t i = begin; i < end; ++i) std::memcpy(v + i * stride, from + i, sizeof(std::uint32_t));
      return;
    }
    for (std::size_t i = begin; i < end; ++i) {
      std::memcpy(v + i * stride, from + i, sizeof(std::uint32_t));
      std::memcpy(e + i * stride, &edges[i], sizeof(std::uint32_t));
    }
  });
}

}  // namespace

}  // namespace sl::hair
