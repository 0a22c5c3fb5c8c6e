// The cards of one run written out: a Wavefront OBJ with its material
// library, or a binary glTF 2.0 file, each with one material per strip kind
// and optionally the scalp; and the counts a reader finds in them.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "tools/cli/hair_inputs.h"
#include "tools/sample/obj_writer.h"

namespace sl::cli {

// The strip mesh (polygon groups 0 to 3 are the strip kinds) and the scalp
// (its polygons in group 4), both with per-vertex normals.
struct CardScene {
  sample::ObjObject strips;
  std::optional<sample::ObjObject> scalp;
};

inline constexpr int kScalpGroup = 4;

sample::ObjObject scalpObject(const MeshShape& scalp);

// What the written file holds, as its reader counts it.
// OBJ holds polygons, glTF triangles: the other count is 0.
struct WrittenCounts {
  std::size_t vertices = 0;
  std::size_t polygons = 0;
  std::size_t triangles = 0;
};

// Writes to `obj` and `mtl`; the OBJ names the material library by
// `mtlName`, the file name it will have beside the OBJ. The caller checks
// the streams.
WrittenCounts writeCardsObj(const CardScene& cards, std::ostream& obj, std::ostream& mtl, const std::string& mtlName);

// Positions, normals and UVs (V from the top, as glTF has it) per vertex and
// one primitive per material, each with vertices of its own: a mesh vertex
// with two texture coordinates becomes two. Y up, as glTF has it.
// Throws std::runtime_error when the model cannot be written.
WrittenCounts writeCardsGlb(const CardScene& cards, std::ostream& glb);

}  // namespace sl::cli
