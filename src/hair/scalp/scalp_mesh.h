// The scalp as the hair stages read it: plain arrays taken out of whichever
// host holds it (a Blender's records, the command line's files), so that no
// stage knows how a host lays its meshes out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hair/geometry/face_arrays.h"
#include "math/matrix.h"
#include "math/vector.h"

namespace sl::hair {

// A vertex group: its name and one weight per scalp vertex (0 where a vertex
// is not in it; all 0 when the scalp keeps no vertex-group weights).
struct ScalpVertexGroup {
  std::string name;
  std::vector<float> weights;
};

struct ScalpMesh {
  // The object's name (UTF-8), for console lines.
  std::string name;
  // Whether the object is a mesh object; another gives no vertices.
  bool isMesh = false;
  // The object's world matrix.
  mat4 world = kUnitMat4;
  // Per vertex its object-space position, from the active shape key when
  // that holds every vertex.
  std::vector<float3> positions;
  // The vertices' own positions when a shape key gives `positions`; empty
  // when they are the same.
  std::vector<float3> basePositions;
  // faceOffsets holds faceCount + 1 corner starts (empty without faces);
  // corner c of face f is cornerVerts[faceOffsets[f] + c].
  std::vector<std::int32_t> faceOffsets;
  std::vector<std::uint32_t> cornerVerts;
  // In the order of the object's vertex groups.
  std::vector<ScalpVertexGroup> groups;
  FaceArraysKey key;

  int vertexCount() const { return static_cast<int>(positions.size()); }
  int faceCount() const { return faceOffsets.empty() ? 0 : static_cast<int>(faceOffsets.size()) - 1; }
  FaceArrays faces() const { return {faceOffsets, cornerVerts, key}; }
  // The vertex records' own position of vertex v.
  const float3& basePosition(int v) const {
    return (basePositions.empty() ? positions : basePositions)[static_cast<std::size_t>(v)];
  }
};

// The scalp of one export call. A host's scalp is read on first use, so
// that a call that needs none of it reads nothing; later uses in the same
// call take the same copy.
class ScalpSource {
 public:
  virtual ~ScalpSource() = default;
  virtual const ScalpMesh& mesh() const = 0;
};

// A scalp already in plain arrays.
class PlainScalp final : public ScalpSource {
 public:
  explicit PlainScalp(ScalpMesh mesh) : mesh_(std::move(mesh)) {}
  const ScalpMesh& mesh() const override { return mesh_; }

 private:
  ScalpMesh mesh_;
};

}  // namespace sl::hair
