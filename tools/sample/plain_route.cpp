/*
 * Builds the strips of one hair system through a table of library functions that take plain
 * arrays. Nested meshes and hairs are flattened into value arrays with offset arrays, handed over,
 * built, and the strips copied out into buffers sized from the counts the build reported. No
 * handle links the calls, so their order alone ties the inputs to the build: release, scalp,
 * groups, hairs, settings, build, take, release. A refused input, build or take ends the run with
 * an exception.
 */
#include "tools/sample/plain_route.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace sl::sample {
namespace {

// Only an answer of exactly 1 counts as success; 0, negative values and other numbers all throw,
// with the text naming what was being handed over.
void require(std::int32_t answer, const std::string& what) {
  if (answer != 1) throw std::runtime_error("the library refused " + what);
}

// The exports take 32-bit signed counts, so a larger size is refused before the cast could change
// it.
std::int32_t countOf(std::size_t n, const std::string& what) {
  if (n > static_cast<std::size_t>(INT32_MAX)) throw std::runtime_error(what + ": too many for the library");
  return static_cast<std::int32_t>(n);
}

void handScalp(const PlainExportTable& lib, const hostbuild::MeshShape& scalp, const std::vector<ScalpGroup>& groups) {
  std::vector<float> positions;
  positions.reserve(3 * scalp.positions.size());
  for (const hostbuild::Vec3& p : scalp.positions) positions.insert(positions.end(), p.begin(), p.end());
  // One entry more than there are faces: face f owns the corners from offsets[f] up to offsets[f +
  // 1]. A quad followed by a triangle gives 0, 4, 7.
  std::vector<std::int32_t> offsets{0};
  std::vector<std::int32_t> corners;
  for (const std::vector<std::uint32_t>& face : scalp.faces) {
    for (const std::uint32_t v : face) corners.push_back(static_cast<std::int32_t>(v));
    offsets.push_back(countOf(corners.size(), "scalp corners"));
  }
  const std::int32_t vertices = countOf(scalp.positions.size(), "scalp vertices");
  require(lib.setScalp(positions.data(), vertices, offsets.data(), countOf(scalp.faces.size(), "scalp faces"),
                       corners.data(), countOf(corners.size(), "scalp corners"), nullptr),
          "the scalp");
  for (const ScalpGroup& group : groups) {
    // A vertex outside a group weighs 0 in it; a member named twice keeps its last weight.
    std::vector<float> weights(scalp.positions.size(), 0.0f);
    for (const hostbuild::VertexWeight& w : group.members) {
      // A member naming a vertex the scalp lacks is skipped, as the array holds one weight per
      // scalp vertex.
      if (w.vertex < weights.size()) weights[w.vertex] = w.weight;
    }
    const std::string name(group.name.begin(), group.name.end());
    require(lib.addScalpGroup(name.c_str(), weights.data(), vertices), "the vertex group " + name);
  }
}

void handHair(const PlainExportTable& lib, const std::vector<hostbuild::Strand>& hairs) {
  std::vector<float> points;
  std::vector<std::int32_t> offsets{0};
  for (const hostbuild::Strand& hair : hairs) {
    for (const hostbuild::Vec3& p : hair) points.insert(points.end(), p.begin(), p.end());
    // Offsets count points, not floats, hence the division. Hairs of 5 and 4 points give 0, 5, 9
    // while the array holds 27 floats; a hair without points repeats the offset before it.
    offsets.push_back(countOf(points.size() / 3, "hair points"));
  }
  require(lib.setHair(points.data(), countOf(points.size() / 3, "hair points"), offsets.data(),
                      countOf(hairs.size(), "hairs")),
          "the hairs");
}

// The second argument tells the kind of value: 0 for an integer and 1 for a float, both passed in
// the number argument, and 2 for text, passed as a pointer with the number left at 0.
void handSettings(const PlainExportTable& lib, const SettingList& settings) {
  for (const auto& [name, value] : settings) {
    const std::string key(name.begin(), name.end());
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      require(lib.setSetting(key.c_str(), 0, *i, nullptr), "the setting " + key);
    } else if (const auto* f = std::get_if<float>(&value)) {
      require(lib.setSetting(key.c_str(), 1, *f, nullptr), "the setting " + key);
    } else {
      const std::u8string& text = std::get<std::u8string>(value);
      // Keeps the UTF-8 bytes as they are, and lives until the call that reads its pointer has
      // returned.
      const std::string chars(text.begin(), text.end());
      require(lib.setSetting(key.c_str(), 2, 0.0, chars.c_str()), "the setting " + key);
    }
  }
}

// Every buffer must have its full size before the take, which gets bare pointers: counts[0] is the
// vertices, counts[2] the loops, counts[3] the polygons and counts[4] the length of each of the
// four index lists.
StripMeshData takeStrips(const PlainExportTable& lib, const std::int32_t (&counts)[5], StripLists& lists) {
  StripMeshData mesh;
  const auto size = [](std::int32_t n) { return static_cast<std::size_t>(n); };
  mesh.positions.resize(size(counts[0]));
  mesh.loopVertices.resize(size(counts[2]));
  mesh.loopUVs.resize(size(counts[2]));
  std::vector<std::int32_t> faceOffsets(size(counts[3]) + 1);
  std::vector<std::int32_t> corners(size(counts[2]));
  for (std::vector<std::int32_t>* list : {&lists.roots, &lists.tips, &lists.firstRow, &lists.secondRow})
    list->resize(size(counts[4]));
  require(lib.take(counts, mesh.positions.data()->data(), nullptr, faceOffsets.data(), nullptr, corners.data(),
                   mesh.loopUVs.data()->data(), lists.roots.data(), lists.tips.data(), lists.firstRow.data(),
                   lists.secondRow.data()),
          "the take of the strips");
  // As far as the build wrote them, as the call order reads them back.
  for (std::vector<std::int32_t>* list : {&lists.roots, &lists.tips, &lists.firstRow, &lists.secondRow})
    list->erase(std::find(list->begin(), list->end(), -1), list->end());
  for (std::size_t l = 0; l < corners.size(); ++l) mesh.loopVertices[l] = static_cast<std::uint32_t>(corners[l]);
  // A polygon's size is the distance to the next offset: 0, 4, 8 become {0, 4} and {4, 4}. The
  // last offset only closes the last polygon.
  for (std::size_t f = 0; f + 1 < faceOffsets.size(); ++f)
    mesh.polygons.push_back({faceOffsets[f], faceOffsets[f + 1] - faceOffsets[f]});
  return mesh;
}

}  // namespace

RequestResult runPlainBuildRequest(const PlainExportTable& lib, const PlainHairInputs& in, bool weightedRows,
                                   StageObserver& observer, std::optional<std::uint64_t> seed) {
  RequestResult result;
  const StageClock timed{result.times, observer};
  // Called first as well as last, because an exception in between skips the release at the end.
  lib.release();
  handScalp(lib, in.scalp, in.groups);
  handHair(lib, in.hairs);
  handSettings(lib, in.settings);
  std::int32_t counts[5] = {};
  // Only the build itself is timed in this stage; flattening and handing over the inputs stay
  // outside it.
  timed(Stage::stripBuild, [&] {
    const std::int32_t weighted = weightedRows ? 1 : 0;
    require(seed ? lib.buildSeeded(weighted, *seed, counts) : lib.build(weighted, counts), "the build");
  });
  result.built = {counts[0], counts[1], counts[2], counts[3]};
  // No position update follows on this route, so the updated counts repeat the built ones.
  result.updated = result.built;
  // A build of no vertices is not an error: the take is skipped, and the mesh data and lists stay
  // as the result started them.
  if (result.built.vertices > 0)
    timed(Stage::applyMesh, [&] { result.meshData = takeStrips(lib, counts, result.lists); });
  lib.release();
  return result;
}

}  // namespace sl::sample
