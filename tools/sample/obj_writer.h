// Wavefront OBJ output of strip meshes, with a material library, and a
// reader-side check of a written file. Positions are taken in Blender's
// Z-up space and written Y-up (x, z, -y), which Blender's OBJ import turns
// back with its default axes. Every face corner gets its own texture
// coordinate, as a mesh's UV layer has one per loop.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace sl::sample {

struct ObjPolygon {
  std::int32_t loopStart = 0;
  std::int32_t loopCount = 0;
  // Index into ObjScene::groups: its usemtl and its g name.
  int group = 0;
};

struct ObjObject {
  std::string name;
  std::vector<std::array<float, 3>> positions;
  std::vector<std::uint32_t> loopVertices;
  std::vector<std::array<float, 2>> loopUVs;
  std::vector<ObjPolygon> polygons;
};

struct ObjGroup {
  std::string material;
  std::array<float, 3> colour;
};

struct ObjScene {
  std::string materialLibrary;  // the .mtl file name, beside the .obj
  std::vector<ObjGroup> groups;
  std::vector<ObjObject> objects;
};

// Each object as `o`, its vertices and texture coordinates, then its faces
// group by group (`g <object>_<material>` and `usemtl`), in polygon order
// within a group. Throws std::invalid_argument for an object whose polygons
// name loops, vertices or groups it lacks.
void writeObj(std::ostream& out, const ObjScene& scene);
void writeMtl(std::ostream& out, const ObjScene& scene);

struct ObjCheck {
  std::size_t vertices = 0;
  std::size_t uvs = 0;
  std::size_t faces = 0;
  std::size_t corners = 0;
  std::vector<std::string> materials;  // as used, first use first
  std::string error;                   // empty when the file is sound
};

// Reads an OBJ of `v`, `vt` and `f v/vt` faces back: every index must name
// an element defined before it, every face needs three corners.
ObjCheck checkObj(std::istream& in);

}  // namespace sl::sample
