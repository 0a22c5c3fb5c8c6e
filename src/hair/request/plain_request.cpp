#include "hair/request/plain_request.h"

#include <algorithm>
#include <initializer_list>

#include "hair/counts/point_counts.h"
#include "hair/faces/candidate_faces.h"
#include "hair/state/hair_state.h"
#include "hair/strands/hair_records.h"
#include "hair/strands/strand_table.h"
#include "hair/strip/strip_build.h"
#include "hair/weights/hair_weights.h"

namespace sl::hair {
namespace {

constexpr char kSourceLabel[] = "hair/request/plain_request.cpp";
constexpr int kWeightPower = 2;
constexpr float kFaceBoxLimit = 1.0f;
// The caller's index lists hold one row of the widest strip per hair.
constexpr std::size_t kIndicesPerHair = 5;

std::vector<std::int32_t> writtenPrefix(const std::vector<std::int32_t>& indices) {
  return {indices.begin(), std::find(indices.begin(), indices.end(), -1)};
}

// The texture coordinates of every corner, from the build's lists as the
// host's writer lays them on a mesh sized to the build: a list that does
// not fit its face gives what it holds and zeros for the rest.
void takeUvs(const UvList& uvs, PlainStrips& out) {
  out.cornerUvs.assign(out.cornerVerts.size(), {0.0f, 0.0f});
  for (std::size_t f = 0; f + 1 < out.faceOffsets.size() && f < uvs.size(); ++f) {
    const auto first = static_cast<std::size_t>(out.faceOffsets[f]);
    const auto corners = static_cast<std::size_t>(out.faceOffsets[f + 1]) - first;
    const std::span<const UvCorner> list = uvs[f];
    for (std::size_t c = 0; c < corners && c < list.size(); ++c) out.cornerUvs[first + c] = {list[c].u, list[c].v};
  }
}

// Each face's strip kind: the column count the counting gave the hair whose
// polygons it is.
void takeKinds(HairState& s, std::uint64_t key, PlainStrips& out) {
  out.faceKinds.assign(out.faceOffsets.empty() ? 0 : out.faceOffsets.size() - 1, 0);
  const std::vector<int>* kinds = s.stripKindMapG.find(key);
  if (kinds == nullptr) return;
  for (std::size_t h = 0; h < s.hairPolygonsG.size() && h < kinds->size(); ++h) {
    for (const int face : s.hairPolygonsG[h]) {
      if (face >= 0 && static_cast<std::size_t>(face) < out.faceKinds.size())
        out.faceKinds[static_cast<std::size_t>(face)] = (*kinds)[h];
    }
  }
}

PlainStrips takeStrips(HairState& s, std::uint64_t key, std::vector<std::int32_t> lists[4]) {
  PlainStrips out;
  BuiltGeometry& g = s.geometryG;
  // The strip build numbers the edges of its own polygons; polygons the mesh
  // loader left are numbered here, as the mesh writer does.
  deriveEdges(g);
  out.positions.assign(g.vertices.begin(), g.vertices.end());
  out.edges.assign(g.edges.begin(), g.edges.end());
  out.faceOffsets.reserve(g.polygons.size() + 1);
  out.faceOffsets.push_back(0);
  out.cornerVerts.reserve(g.polygons.items().size());
  for (const std::span<const std::uint32_t> face : g.polygons) {
    out.cornerVerts.insert(out.cornerVerts.end(), face.begin(), face.end());
    out.faceOffsets.push_back(static_cast<std::int32_t>(out.cornerVerts.size()));
  }
  takeUvs(s.uvListG, out);
  takeKinds(s, key, out);
  out.roots = writtenPrefix(lists[0]);
  out.tips = writtenPrefix(lists[1]);
  out.firstRow = writtenPrefix(lists[2]);
  out.secondRow = writtenPrefix(lists[3]);
  // One count sizes them all: the shorter end in -1, which no vertex is.
  std::size_t longest = 0;
  for (const std::vector<std::int32_t>* list : {&out.roots, &out.tips, &out.firstRow, &out.secondRow})
    longest = std::max(longest, list->size());
  for (std::vector<std::int32_t>* list : {&out.roots, &out.tips, &out.firstRow, &out.secondRow})
    list->resize(longest, -1);
  return out;
}

}  // namespace

PlainStrips buildPlainStrips(HairState& s, runtime::WorkerPool& pool, const PlainStripRequest& r) {
  const SettingsGroup settings = r.settings.group();
  dropAll(s);
  bindSystemState(s, settings, r.hair);
  resetSystem(s, r.hair.key());
  loadHair(s, r.hair, &pool);
  buildStrandTable(s, settings, r.hair, &pool);
  const int most = maxHairPoints(s, pool, settings, r.hair, false);
  if (most > 0) *settings.integer(u"iip毛点数Max", SL_HERE("buildPlainStrips")) = most;
  computeHairWeights(s, pool, HairWeightKind::columns, r.scalp, settings, r.hair, kWeightPower);
  computeHairWeights(s, pool, HairWeightKind::segments, r.scalp, settings, r.hair, kWeightPower);
  countHairPointsAndFaces(s, pool, r.scalp, settings, r.hair, r.weightedRows);
  const int hairs = std::max(0, r.hair.counts().parents);
  if (candidateFacesEmpty(s, r.hair)) initCandidateFaces(s, r.hair, hairs);
  findCandidateFaces(s, pool, r.scalp, r.hair, hairs, kFaceBoxLimit, true, static_cast<std::uint32_t>(r.drawSeed));

  std::vector<std::int32_t> lists[4];
  for (std::vector<std::int32_t>& list : lists) list.assign(kIndicesPerHair * static_cast<std::size_t>(hairs), -1);
  StripBuildOutput out;
  out.roots = lists[0].data();
  out.tips = lists[1].data();
  out.firstRow = lists[2].data();
  out.secondRow = lists[3].data();
  buildStrips(s, pool, r.scalp, settings, nullptr, r.hair, false, false, r.drawSeed, out);
  return takeStrips(s, r.hair.key(), lists);
}

}  // namespace sl::hair
