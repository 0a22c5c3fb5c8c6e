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
    const auto end = static_cast<std::size_t>(p.loopStart) + static_cast<std::size_t>(p.loopCount);
    if (p.loopStart < 0 || p.loopCount < 3 || end > object.loopVertices.size() || end > object.loopUVs.size()) {
      throw std::invalid_argument(object.name + ": a polygon outside the loops");
    }
    if (p.group < 0 || static_cast<std::size_t>(p.group) >= groups)
      throw std::invalid_argument(object.name + ": no such group");
  }
  for (const std::uint32_t v : object.loopVertices) {
    if (v >= object.positions.size()) throw std::invalid_argument(object.name + ": a loop past the vertices");
  }
}

void writeFaces(std::ostream& out, const ObjObject& object, int group, std::size_t vertexBase, std::size_t uvBase) {
  for (const ObjPolygon& p : object.polygons) {
    if (p.group != group) continue;
    out << 'f';
    for (std::int32_t l = p.loopStart; l < p.loopStart + p.loopCount; ++l) {
      const auto loop = static_cast<std::size_t>(l);
      out << ' ' << vertexBase + object.loopVertices[loop] + 1 << '/' << uvBase + loop + 1;
    }
    out << '\n';
  }
}

void writeObject(std::ostream& out, const ObjScene& scene, const ObjObject& object, std::size_t vertexBase,
                 std::size_t uvBase) {
  out << "o " << object.name << '\n';
  // 0 - y rather than -y, so that no "-0" appears.
  for (const auto& p : object.positions) out << "v " << p[0] << ' ' << p[2] << ' ' << 0.0f - p[1] << '\n';
  for (const auto& uv : object.loopUVs) out << "vt " << uv[0] << ' ' << uv[1] << '\n';
  for (std::size_t g = 0; g < scene.groups.size(); ++g) {
    const int group = static_cast<int>(g);
    if (std::none_of(object.polygons.begin(), object.polygons.end(),
                     [&](const ObjPolygon& p) { return p.group == group; })) {
      continue;
    }
    out << "g " << object.name << '_' << scene.groups[g].material << '\n';
    out << "usemtl " << scene.groups[g].material << '\n';
    writeFaces(out, object, group, vertexBase, uvBase);
  }
}

// A positive index no larger than `defined`, or 0.
std::size_t indexIn(std::string_view text, std::size_t defined) {
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > defined) return 0;
  return value;
}

// One `v/vt` corner; false when either index is missing or out of range.
bool checkCorner(const std::string& corner, const ObjCheck& seen) {
  const std::size_t slash = corner.find('/');
  if (slash == std::string::npos) return false;
  const std::string_view text(corner);
  return indexIn(text.substr(0, slash), seen.vertices) != 0 && indexIn(text.substr(slash + 1), seen.uvs) != 0;
}

bool checkFace(std::istringstream& words, ObjCheck& seen) {
  std::size_t corners = 0;
  for (std::string corner; words >> corner; ++corners) {
    if (!checkCorner(corner, seen)) return false;
  }
  seen.corners += corners;
  ++seen.faces;
  return corners >= 3;
}

}  // namespace

void writeObj(std::ostream& out, const ObjScene& scene) {
  for (const ObjObject& object : scene.objects) requireSound(object, scene.groups.size());
  out << "mtllib " << scene.materialLibrary << '\n';
  std::size_t vertexBase = 0, uvBase = 0;
  for (const ObjObject& object : scene.objects) {
    writeObject(out, scene, object, vertexBase, uvBase);
    vertexBase += object.positions.size();
    uvBase += object.loopUVs.size();
  }
}

void writeMtl(std::ostream& out, const ObjScene& scene) {
  for (const ObjGroup& g : scene.groups) {
    out << "newmtl " << g.material << '\n';
    out << "Kd " << g.colour[0] << ' ' << g.colour[1] << ' ' << g.colour[2] << '\n';
    out << "Ka 0 0 0\nd 1\nillum 1\n";
  }
}

ObjCheck checkObj(std::istream& in) {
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
    } else if (tag == "f") {
      sound = checkFace(words, seen);
    } else if (tag == "usemtl") {
      std::string name;
      sound = static_cast<bool>(words >> name);
      if (sound && std::find(seen.materials.begin(), seen.materials.end(), name) == seen.materials.end()) {
        seen.materials.push_back(name);
      }
    }
    if (!sound) {
      seen.error = "line " + std::to_string(lineNumber) + ": " + line;
      return seen;
    }
  }
  return seen;
}

}  // namespace sl::sample
