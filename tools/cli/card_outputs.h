// The cards of one run written out: a Wavefront OBJ with its material
// library, or a binary glTF 2.0 file, each with one material per strip kind
// and optionally the scalp; and the counts a reader finds in them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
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
struct WrittenCounts {
  std::size_t vertices = 0;
  std::size_t faces = 0;  // polygons in OBJ, triangles in glTF
};

// Writes `obj` and `mtl`; the OBJ names the material library by
// `mtlName`, the file name it will have beside the OBJ. Throws
// std::runtime_error when a file cannot be written.
WrittenCounts writeCardsObj(const CardScene& cards, const std::filesystem::path& obj,
                            const std::filesystem::path& mtl, const std::string& mtlName);

// Positions, normals and UVs (V from the top, as glTF has it) per vertex and
// one primitive per material, each with vertices of its own: a mesh vertex
// with two texture coordinates becomes two. Y up, as glTF has it.
WrittenCounts writeCardsGlb(const CardScene& cards, const std::filesystem::path& glb);

}  // namespace sl::cli
