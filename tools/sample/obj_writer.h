// Wavefront OBJ output of strip meshes, with a material library, and a
// reader-side check of a written file. Positions are taken in Blender's
// Z-up space and written Y-up (x, z, -y), which Blender's OBJ import turns
// back with its default axes. Every face corner gets its own texture
// coordinate, as a mesh's UV layer has one per loop; normals, when an object
// has them, are one per vertex. Floats are written in the shortest form that
// reads back as the same float, so that a written file reads back bit for
// bit.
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
  // One per loop, or none for an object without texture coordinates.
  std::vector<std::array<float, 2>> loopUVs;
  // One per position, or none.
  std::vector<std::array<float, 3>> normals;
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

// The shortest text that reads back as the same float.
void putFloat(std::ostream& out, float value);
// A `v` or `vn` line of a Z-up point, written Y up.
void writeYUp(std::ostream& out, const char* tag, const std::array<float, 3>& p);
void writeMtl(std::ostream& out, const ObjScene& scene);

struct ObjCheck {
  std::size_t vertices = 0;
  std::size_t uvs = 0;
  std::size_t normals = 0;
  std::size_t faces = 0;
  std::size_t corners = 0;
  std::vector<std::string> materials;  // as used, first use first
  std::string error;                   // empty when the file is sound
};

// Reads an OBJ of `v`, `vt`, `vn` and faces back: every corner names a
// vertex and, with requireUVs, a texture coordinate, each index an element
// defined before it, and every face has three corners or more.
ObjCheck checkObj(std::istream& in, bool requireUVs = true);

}  // namespace sl::sample
