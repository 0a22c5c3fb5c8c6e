/*
 * Writes a scene of meshes as Wavefront OBJ text with its material library, and reads such text
 * back to check it. OBJ indices start at 1 and run on through the whole file, so the writer
 * carries the element totals of the objects already written into the next one's faces. All objects
 * are checked before the first output, because the face writer indexes the loop arrays without
 * tests of its own. The reader counts elements as it meets them, so a face can name only what
 * stands above it.
 */
#include "tools/sample/obj_writer.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace sl::sample {
namespace {

void requireSound(const ObjObject& object, std::size_t groups) {
  for (const ObjPolygon& p : object.polygons) {
    // Summed as std::size_t so that two large 32-bit values do not overflow. A negative start
    // wraps to a huge number here, which does no harm: the sign test below throws before anything
    // is indexed with it.
    const auto end = static_cast<std::size_t>(p.loopStart) + static_cast<std::size_t>(p.loopCount);
    const bool uvsShort = !object.loopUVs.empty() && end > object.loopUVs.size();
    if (p.loopStart < 0 || p.loopCount < 3 || end > object.loopVertices.size() || uvsShort) {
      throw std::invalid_argument(object.name + ": a polygon outside the loops");
    }
    if (p.group < 0 || static_cast<std::size_t>(p.group) >= groups)
      throw std::invalid_argument(object.name + ": no such group");
  }
  for (const std::uint32_t v : object.loopVertices) {
    if (v >= object.positions.size()) throw std::invalid_argument(object.name + ": a loop past the vertices");
  }
  // Empty means the object has none; otherwise the sizes must match exactly, since writeFaces uses
  // the loop number as the texture coordinate index and the vertex number as the normal index.
  if (!object.loopUVs.empty() && object.loopUVs.size() != object.loopVertices.size())
    throw std::invalid_argument(object.name + ": texture coordinates not one per loop");
  if (!object.normals.empty() && object.normals.size() != object.positions.size())
    throw std::invalid_argument(object.name + ": normals not one per vertex");
}

// Elements written by earlier objects, counted from 0; writeFaces adds the 1 that OBJ numbering
// starts with.
struct ObjBases {
  std::size_t vertex = 0, uv = 0, normal = 0;
};

// Corners as v/vt/vn, v/vt, v//vn or v, by what the object has.
void writeFaces(std::ostream& out, const ObjObject& object, int group, const ObjBases& base) {
  const bool uvs = !object.loopUVs.empty(), normals = !object.normals.empty();
  for (const ObjPolygon& p : object.polygons) {
    if (p.group != group) continue;
    out << 'f';
    for (std::int32_t l = p.loopStart; l < p.loopStart + p.loopCount; ++l) {
      const auto loop = static_cast<std::size_t>(l);
      const std::size_t vertex = object.loopVertices[loop];
      // With 8 vertices written before this object, its vertex 2 becomes 8 + 2 + 1 = 11.
      out << ' ' << base.vertex + vertex + 1;
      // This slash ends the vertex index, and the normal brings a second one of its own. With
      // normals but no texture coordinates the two meet as "11//11".
      if (uvs || normals) out << '/';
      if (uvs) out << base.uv + loop + 1;
      if (normals) out << '/' << base.normal + vertex + 1;
    }
    out << '\n';
  }
}

void writeObject(std::ostream& out, const ObjScene& scene, const ObjObject& object, const ObjBases& base) {
  out << "o " << object.name << '\n';
  for (const auto& p : object.positions) writeYUp(out, "v", p);
  // Written in loop order, so that loop l of this object is texture coordinate base.uv + l + 1 in
  // writeFaces.
  for (const auto& uv : object.loopUVs) {
    out << "vt ";
    putFloat(out, uv[0]);
    out << ' ';
    putFloat(out, uv[1]);
    out << '\n';
  }
  for (const auto& n : object.normals) writeYUp(out, "vn", n);
  for (std::size_t g = 0; g < scene.groups.size(); ++g) {
    const int group = static_cast<int>(g);
    // A group none of the object's polygons belong to gets no g or usemtl line, so the materials
    // checkObj collects are those with faces.
    if (std::none_of(object.polygons.begin(), object.polygons.end(),
                     [&](const ObjPolygon& p) { return p.group == group; })) {
      continue;
    }
    out << "g " << object.name << '_' << scene.groups[g].material << '\n';
    out << "usemtl " << scene.groups[g].material << '\n';
    writeFaces(out, object, group, base);
  }
}

// A positive index no larger than `defined`, or 0.
std::size_t indexIn(std::string_view text, std::size_t defined) {
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, a minus sign and an overflowing number all give an error code, and "12x" stops
  // short of the end. Each of them returns 0, which no OBJ index can be; relative (negative)
  // indices are thus refused too.
  if (ec != std::errc() || end != text.data() + text.size() || value > defined) return 0;
  return value;
}

// One `v`, `v/vt`, `v//vn` or `v/vt/vn` corner; false when an index is out
// of range, or the texture coordinate missing where it is required.
bool checkCorner(std::string_view corner, const ObjCheck& seen, bool requireUVs) {
  // Split by hand at up to two slashes: "7//3" leaves rest as "/3", so the texture part is empty
  // and the normal part is "3".
  const std::size_t first = corner.find('/');
  if (indexIn(corner.substr(0, first), seen.vertices) == 0) return false;
  if (first == std::string_view::npos) return !requireUVs;
  const std::string_view rest = corner.substr(first + 1);
  const std::size_t second = rest.find('/');
  const std::string_view uv = rest.substr(0, second);
  // An empty texture part fails only where one is required; a part that is there must be a valid
  // index either way.
  if (uv.empty() ? requireUVs : indexIn(uv, seen.uvs) == 0) return false;
  // A second slash demands a normal: "7/3/" fails on its empty last part.
  return second == std::string_view::npos || indexIn(rest.substr(second + 1), seen.normals) != 0;
}

bool checkFace(std::istringstream& words, ObjCheck& seen, bool requireUVs) {
  std::size_t corners = 0;
  for (std::string corner; words >> corner; ++corners) {
    if (!checkCorner(corner, seen, requireUVs)) return false;
  }
  // Reached only when every corner was sound. A face of one or two corners is still counted here,
  // then reported as unsound by the return value.
  seen.corners += corners;
  ++seen.faces;
  return corners >= 3;
}

}  // namespace

void writeObj(std::ostream& out, const ObjScene& scene) {
  // A pass of its own, so that a bad last object throws before the stream has received anything.
  for (const ObjObject& object : scene.objects) requireSound(object, scene.groups.size());
  out << "mtllib " << scene.materialLibrary << '\n';
  // Advanced after each object, never before: the first object's indices start at 1, and after one
  // of 8 vertices the next starts at 9.
  ObjBases base;
  for (const ObjObject& object : scene.objects) {
    writeObject(out, scene, object, base);
    base.vertex += object.positions.size();
    base.uv += object.loopUVs.size();
    base.normal += object.normals.size();
  }
}

// 0 - y rather than -y, so that no "-0" appears.
void writeYUp(std::ostream& out, const char* tag, const std::array<float, 3>& p) {
  out << tag << ' ';
  putFloat(out, p[0]);
  out << ' ';
  // Z takes the second place and the negated Y the third: (1, 2, 3) is written as 1 3 -2.
  putFloat(out, p[2]);
  out << ' ';
  putFloat(out, 0.0f - p[1]);
  out << '\n';
}

void putFloat(std::ostream& out, float value) {
  // Room enough for the shortest form of any float. std::to_chars ignores the stream's precision
  // and locale, which could otherwise change the digits.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  out.write(text, error == std::errc() ? end - text : 0);
}

void writeMtl(std::ostream& out, const ObjScene& scene) {
  for (const ObjGroup& g : scene.groups) {
    out << "newmtl " << g.material << '\n';
    // Colours go through the stream's own formatting, unlike positions, so its precision applies
    // to them.
    out << "Kd " << g.colour[0] << ' ' << g.colour[1] << ' ' << g.colour[2] << '\n';
    out << "Ka 0 0 0\nd 1\nillum 1\n";
  }
}

ObjCheck checkObj(std::istream& in, bool requireUVs) {
  ObjCheck seen;
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    bool sound = true;
    if (tag == "v") {
      ++seen.vertices;
    } else if (tag == "vt") {
      ++seen.uvs;
    } else if (tag == "vn") {
      ++seen.normals;
    } else if (tag == "f") {
      sound = checkFace(words, seen, requireUVs);
    } else if (tag == "usemtl") {
      std::string name;
      sound = static_cast<bool>(words >> name);
      if (sound && std::find(seen.materials.begin(), seen.materials.end(), name) == seen.materials.end()) {
        seen.materials.push_back(name);
      }
    }
    // Stops at the first unsound line, so the counts then cover the file only up to there. Tags
    // not named above, and blank lines, pass unchecked but still advance the line number.
    if (!sound) {
      seen.error = "line " + std::to_string(lineNumber) + ": " + line;
      return seen;
    }
  }
  return seen;
}

}  // namespace sl::sample
