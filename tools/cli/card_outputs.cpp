/*
 * Turns a CardScene into bytes on a stream, as OBJ text with its material library or as one binary
 * glTF. Both writers walk the same object list and material list, and a polygon's group number is
 * its index in that material list. The OBJ path copies the objects into an ObjScene and leaves the
 * format to the sample writers. The glTF path splits each object by material into Primitive
 * arrays, which GltfBuilder appends to one shared buffer. The builder takes materials first, then
 * primitives, then the mesh that holds them, and finish() last.
 */
#include "tools/cli/card_outputs.h"

#include <tiny_gltf.h>

#include <array>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

#include "tools/sample/strip_mesh.h"

namespace sl::cli {
namespace {

using sample::ObjGroup;
using sample::ObjObject;
using sample::ObjPolygon;

// The position in this list is the polygon group number, so the scalp must come out at
// kScalpGroup: stripKindGroups() has to give exactly four entries, 0 to 3.
std::vector<ObjGroup> cardGroups() {
  std::vector<ObjGroup> groups = sample::stripKindGroups();
  groups.push_back({"scalp", {0.6f, 0.6f, 0.6f}});
  return groups;
}

// The pointers lead into `cards`, which must outlive the list.
std::vector<const ObjObject*> objectsOf(const CardScene& cards) {
  std::vector<const ObjObject*> objects{&cards.strips};
  if (cards.scalp) objects.push_back(&*cards.scalp);
  return objects;
}

// ---- glTF

using Vec3 = std::array<float, 3>;

// Turns Z up into Y up: (1, 2, 3) becomes (1, 3, -2). It is a pure rotation, so triangle winding
// holds and normals can take it too. Subtracting from 0.0f gives 0 rather than -0 for a zero
// input.
Vec3 yUp(const Vec3& p) { return {p[0], p[2], 0.0f - p[1]}; }

// The vertices and triangles of one material of one object.
struct Primitive {
  std::vector<float> positions, normals, uvs;
  std::vector<std::uint32_t> indices;
  bool withUVs = false;
};

Primitive primitiveOf(const ObjObject& object, int group) {
  Primitive out;
  out.withUVs = !object.loopUVs.empty();
  // Numbers each distinct pair of mesh vertex and UV, so corners that agree on both share one glTF
  // vertex and a UV seam splits it.
  std::map<std::pair<std::uint32_t, std::array<float, 2>>, std::uint32_t> made;
  const auto vertexOf = [&](std::size_t loop) {
    const std::uint32_t v = object.loopVertices[loop];
    const std::array<float, 2> uv = out.withUVs ? object.loopUVs[loop] : std::array<float, 2>{0, 0};
    // made.size() is read before the insertion, so new pairs are numbered 0, 1, 2 in step with the
    // pushes below; a known pair keeps its number.
    const auto [at, added] = made.try_emplace({v, uv}, static_cast<std::uint32_t>(made.size()));
    if (added) {
      for (const float c : yUp(object.positions[v])) out.positions.push_back(c);
      for (const float c : yUp(object.normals[v])) out.normals.push_back(c);
      if (out.withUVs) {
        out.uvs.push_back(uv[0]);
        out.uvs.push_back(1.0f - uv[1]);
      }
    }
    return at->second;
  };
  for (const ObjPolygon& p : object.polygons) {
    if (p.group != group) continue;
    const auto first = static_cast<std::size_t>(p.loopStart);
    // Fans out from the first corner: five loops starting at 10 give (10, 11, 12), (10, 12, 13)
    // and (10, 13, 14). Fewer than three loops give nothing.
    for (std::int32_t c = 1; c + 1 < p.loopCount; ++c) {
      out.indices.push_back(vertexOf(first));
      out.indices.push_back(vertexOf(first + static_cast<std::size_t>(c)));
      out.indices.push_back(vertexOf(first + static_cast<std::size_t>(c) + 1));
    }
  }
  return out;
}

// Collects one model. The ints its methods return are indices into the model's vectors, so entries
// may only be appended.
class GltfBuilder {
 public:
  GltfBuilder() {
    model_.asset.version = "2.0";
    model_.asset.generator = "strandloom";
    model_.buffers.emplace_back();
  }

  int material(const ObjGroup& group) {
    tinygltf::Material m;
    m.name = group.material;
    m.pbrMetallicRoughness.baseColorFactor = {group.colour[0], group.colour[1], group.colour[2], 1.0};
    m.pbrMetallicRoughness.metallicFactor = 0.0;
    m.pbrMetallicRoughness.roughnessFactor = 0.8;
    // Cards are seen from both sides.
    m.doubleSided = true;
    model_.materials.push_back(m);
    return static_cast<int>(model_.materials.size()) - 1;
  }

  tinygltf::Primitive primitive(const Primitive& p, int material) {
    tinygltf::Primitive out;
    out.mode = TINYGLTF_MODE_TRIANGLES;
    out.material = material;
    out.attributes["POSITION"] = floats(p.positions, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
    out.attributes["NORMAL"] = floats(p.normals, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    if (p.withUVs) out.attributes["TEXCOORD_0"] = floats(p.uvs, 2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    const int view = bufferView(p.indices.data(), p.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    tinygltf::Accessor indices;
    indices.bufferView = view;
    indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    indices.count = p.indices.size();
    indices.type = TINYGLTF_TYPE_SCALAR;
    model_.accessors.push_back(indices);
    out.indices = static_cast<int>(model_.accessors.size()) - 1;
    return out;
  }

  void mesh(const std::string& name, std::vector<tinygltf::Primitive> primitives) {
    tinygltf::Mesh m;
    m.name = name;
    m.primitives = std::move(primitives);
    model_.meshes.push_back(m);
    tinygltf::Node node;
    node.name = name;
    node.mesh = static_cast<int>(model_.meshes.size()) - 1;
    model_.nodes.push_back(node);
  }

  tinygltf::Model finish() {
    tinygltf::Scene scene;
    for (std::size_t n = 0; n < model_.nodes.size(); ++n) scene.nodes.push_back(static_cast<int>(n));
    model_.scenes.push_back(scene);
    model_.defaultScene = 0;
    // Leaves model_ moved from, so the builder is used up after this call.
    return std::move(model_);
  }

 private:
  // Appends a block to buffer 0 and returns the index of its view. A buffer of 10 bytes is first
  // padded to (10 + 3) / 4 * 4 = 12, which becomes the offset.
  int bufferView(const void* data, std::size_t bytes, int target) {
    std::vector<unsigned char>& buffer = model_.buffers[0].data;
    // Every view starts 4-byte aligned, as glTF asks of float and index data.
    buffer.resize((buffer.size() + 3) / 4 * 4);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    buffer.resize(buffer.size() + bytes);
    // The address is taken after the resize, which may move the buffer. An empty vector may give a
    // null pointer, which memcpy must not get.
    if (bytes > 0) std::memcpy(buffer.data() + view.byteOffset, data, bytes);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size()) - 1;
  }

  int floats(const std::vector<float>& values, int components, int target, bool bounds) {
    tinygltf::Accessor a;
    a.bufferView = bufferView(values.data(), values.size() * sizeof(float), target);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.count = values.size() / static_cast<std::size_t>(components);
    a.type = components == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC2;
    if (bounds) {
      // POSITION needs its bounds.
      a.minValues.assign(static_cast<std::size_t>(components), 0.0);
      a.maxValues.assign(static_cast<std::size_t>(components), 0.0);
      for (std::size_t i = 0; i < values.size(); ++i) {
        const auto c = i % static_cast<std::size_t>(components);
        const bool first = i < static_cast<std::size_t>(components);
        // The first vertex seeds the bounds, so the zeros above do not count: (1, 5, 2) and (-3,
        // 4, 9) give min (-3, 4, 2) and max (1, 5, 9).
        a.minValues[c] = first ? values[i] : std::min<double>(a.minValues[c], values[i]);
        a.maxValues[c] = first ? values[i] : std::max<double>(a.maxValues[c], values[i]);
      }
    }
    model_.accessors.push_back(a);
    return static_cast<int>(model_.accessors.size()) - 1;
  }

  tinygltf::Model model_;
};

}  // namespace

sample::ObjObject scalpObject(const MeshShape& scalp) {
  ObjObject object;
  object.name = "scalp";
  object.positions = scalp.positions;
  for (const auto& face : scalp.faces) {
    object.polygons.push_back({static_cast<std::int32_t>(object.loopVertices.size()),
                               static_cast<std::int32_t>(face.size()), kScalpGroup});
    object.loopVertices.insert(object.loopVertices.end(), face.begin(), face.end());
  }
  // Needs the positions and polygons, so it comes last. loopUVs stays empty, and the glTF scalp
  // therefore has no texture coordinates.
  object.normals = sample::vertexNormals(object);
  return object;
}

WrittenCounts writeCardsObj(const CardScene& cards, std::ostream& obj, std::ostream& mtl, const std::string& mtlName) {
  sample::ObjScene scene{mtlName, cardGroups(), {}};
  WrittenCounts counts;
  for (const ObjObject* object : objectsOf(cards)) {
    scene.objects.push_back(*object);
    counts.vertices += object->positions.size();
    counts.polygons += object->polygons.size();
  }
  sample::writeObj(obj, scene);
  sample::writeMtl(mtl, scene);
  return counts;
}

WrittenCounts writeCardsGlb(const CardScene& cards, std::ostream& glb) {
  GltfBuilder builder;
  std::vector<int> materials;
  for (const ObjGroup& group : cardGroups()) materials.push_back(builder.material(group));
  WrittenCounts counts;
  for (const ObjObject* object : objectsOf(cards)) {
    std::vector<tinygltf::Primitive> primitives;
    for (std::size_t g = 0; g < materials.size(); ++g) {
      const Primitive p = primitiveOf(*object, static_cast<int>(g));
      if (p.indices.empty()) continue;
      // Counted after the split at UV seams and between materials, so the sum can exceed the
      // mesh's own vertex count.
      counts.vertices += p.positions.size() / 3;
      counts.triangles += p.indices.size() / 3;
      primitives.push_back(builder.primitive(p, materials[g]));
    }
    builder.mesh(object->name, std::move(primitives));
  }
  tinygltf::Model model = builder.finish();
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&model, glb, false, true)) throw std::runtime_error("the glTF model cannot be written");
  return counts;
}

}  // namespace sl::cli
