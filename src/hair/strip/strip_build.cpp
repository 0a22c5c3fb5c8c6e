#include "hair/strip/strip_build.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <optional>
#include <ranges>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "hair/faces/candidate_faces.h"
#include "hair/geometry/built_geometry.h"
#include "hair/removal/close_hair_removal.h"
#include "hair/scalp/scalp_readers.h"
#include "hair/state/checked_resize.h"
#include "hair/state/hair_state.h"
#include "hair/state/settings_group.h"
#include "hair/strands/hair_records.h"
#include "hair/strands/strand_table.h"
#include "hair/strip/side_direction.h"
#include "hair/strip/strip_kind.h"
#include "hair/strip/strip_profile.h"
#include "hair/strip/strip_row.h"
#include "hair/weights/hair_weights.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

namespace {

constexpr char kSourceLabel[] = "function_strandloom.MAIN";
constexpr char kRowsSourceLabel[] = "velmor_strandloom/分段";
// Reservations follow from settings; one that no build could fill is skipped.
constexpr double kMaxReservation = 1 << 26;
// The least hairs a thread takes at a time.
constexpr std::size_t kHairsPerRange = 64;

struct BuildSettings {
  int hairs;             // "ip毛发数"
  int maxPoints;         // "iip毛点数Max"
  float longest;         // "fp最长毛"
  bool removeClose;      // "bp删除相近毛"
  float removeDistance;  // "fp删除距离fac"
  bool withChildren;     // "bp要子级", with children in the system
  const char* materialGroup;  // "sp权mat"
  bool random;           // "bp随机方向"
};

struct RowSettings {
  bool closed;      // "bp三角形"
  bool random;      // "bp随机方向"
  bool dropPoints;  // "bp夹角精减"
  bool smooth;      // "bp平滑Λ"
  float widthFactor;  // "fp宽因子"
  float autoWidth;    // "fp自动宽因子"
  WidthProfile width;
  float rootExtension;  // "fp根延长"
  float bow;            // "fp弓因子"
  float uvScale;        // "fpUV缩放因子"
};

const char* groupName(const SettingsGroup& g, const char16_t* name, const SourceLocation& at) {
  // The name as it stands: the weights say when it names no group.
  return g.groupName(name, at);
}

BuildSettings readBuildSettings(const SettingsGroup& g, const HairSource& system,
                                const std::vector<float>* strandLengths) {
  const SourceLocation at = SL_HERE(SL_U8("ΔΔ毛发构建点面4"));
  BuildSettings b{};
  b.hairs = g.boundedInt(u"ip毛发数", at);
  b.maxPoints = g.boundedInt(u"iip毛点数Max", at);
  b.longest = g.boundedReal(u"fp最长毛", longestStrandLength(strandLengths));
  b.removeClose = g.flag(u"bp删除相近毛", at);
  b.removeDistance = g.boundedReal(u"fp删除距离fac", 0.0f);
  b.withChildren = g.flag(u"bp要子级", at) && hasChildren(system);
  b.hairs = clampedHairCount(b.hairs, hairsHeld(system, b.withChildren));
  b.materialGroup = groupName(g, u"sp权mat", at);
  b.random = g.flag(u"bp随机方向", at);
  return b;
}

RowSettings readRowSettings(const SettingsGroup& g) {
  const SourceLocation at{__LINE__, SL_U8("Δfor分段"), kRowsSourceLabel};
  RowSettings r{};
  r.closed = g.flag(u"bp三角形", at);
  r.random = g.flag(u"bp随机方向", at);
  r.dropPoints = g.flag(u"bp夹角精减", at);
  r.smooth = g.flag(u"bp平滑Λ", at);
  // A damaged float reads as the value that leaves the strip as it is.
  r.widthFactor = g.boundedReal(u"fp宽因子", 1.0f);
  r.autoWidth = g.boundedReal(u"fp自动宽因子", 0.0f);
  r.width = {g.boundedReal(u"fp根宽", 0.0f), g.boundedReal(u"fp中宽", 0.0f), g.boundedReal(u"fp尾宽", 0.0f),
             g.boundedReal(u"fp宽指数", 1.0f)};
  r.rootExtension = g.boundedReal(u"fp根延长", 0.0f);
  r.bow = g.boundedReal(u"fp弓因子", 0.0f);
  r.uvScale = uvScaleInAtlas(g.boundedReal(u"fpUV缩放因子", 1.0f));
  // Read for the add-on's diagnostics only: the rows do not depend on them.
  g.integer(u"bp分段数超过毛点", at);
  g.boundedInt(u"ip夹角精减fac", at);
  g.integer(u"bp自动弓方向", at);
  g.integer(u"bp修正与隔点线Λ", at);
  g.boundedReal(u"fp扭曲距离阈值", 0.0f);
  return r;
}

bool reservable(double count) { return count > 0 && count < kMaxReservation; }

template <class T, class Allocator>
void reserveFor(std::vector<T, Allocator>& v, double count) {
  if (reservable(count)) v.reserve(static_cast<std::size_t>(count));
}

template <class T>
void reserveFor(ListTable<T>& table, double lists, double items) {
  if (reservable(lists) && reservable(items)) table.reserve(static_cast<std::size_t>(lists), static_cast<std::size_t>(items));
}

// Hair h's list of a per-hair table, empty when the table has none.
template <class Table>
bool holdsHair(const Table* table, int h) {
  return table != nullptr && h >= 0 && static_cast<std::size_t>(h) < table->size();
}

template <class T>
std::span<const T> entryOf(const std::vector<std::vector<T>>* table, int h) {
  return holdsHair(table, h) ? std::span<const T>((*table)[static_cast<std::size_t>(h)]) : std::span<const T>{};
}

template <class T>
std::span<const T> entryOf(const ListTable<T>* table, int h) {
  return holdsHair(table, h) ? (*table)[static_cast<std::size_t>(h)] : std::span<const T>{};
}

// Whether point i of a hair is left out by its drop list, unless the list is
// missing (unlisted), which keeps every point.
bool keepsPoint(std::span<const int> dropList, const RowSettings& r, bool unlisted, int i) {
  return !r.dropPoints || unlisted || !std::binary_search(dropList.begin(), dropList.end(), i);
}

// The rows a hair of n points keeps.
std::size_t rowCountOf(int n, std::span<const int> dropList, const RowSettings& r) {
  const bool unlisted = r.dropPoints && dropList.empty();
  if (!r.dropPoints || unlisted) return static_cast<std::size_t>(std::max(n, 0));
  std::size_t rows = 0;
  for (int i = 0; i < n; ++i) rows += keepsPoint(dropList, r, unlisted, i) ? 1 : 0;
  return rows;
}

// What one hair's rows read: its points, kind, widths, drop list, scalp
// normals and candidate faces, and the side it starts from when drawn.
struct HairInputs {
  std::span<const float3> points;
  const StripKind* kind = nullptr;
  std::span<const float> widths;
  std::span<const int> dropList;
  std::span<const float3> normals;
  std::span<const int> candidates;
  std::optional<float3> drawnSide;
};

// What a thread works in from hair to hair.
struct HairScratch {
  std::vector<float3> rowSides;  // the current hair's, per row
  SideScratch sideScratch;
};

// Emits the rows of a hair (at least one point) into out, each row's point
// index into rows, for a kind of Columns columns, fixed per hair; gives the
// side of its last row, starting from `side` unless the hair draws its own.
template <int Columns>
float3 buildHairOf(const HairInputs& in, const SideInputs& sides, const RowSettings& r, float3 side,
                   HairScratch& scratch, float3* out, std::span<std::int32_t> rows) {
  const std::span<const float3> p = in.points;
  const StripKind& kind = *in.kind;
  const int n = static_cast<int>(p.size());
  constexpr int rowSize = Columns + 1;
  const float3 d0 = n >= 2 ? unitOrZero(p[1] - p[0]) : float3{0, 0, 0};
  if (in.drawnSide) side = *in.drawnSide;
  const bool unlisted = r.dropPoints && in.dropList.empty();
  if (!r.dropPoints || unlisted) {
    std::iota(rows.begin(), rows.end(), 0);
  } else {
    std::size_t kept = 0;
    for (int i = 0; i < n; ++i) {
      if (keepsPoint(in.dropList, r, unlisted, i)) rows[kept++] = i;
    }
  }
  std::vector<float3>& rowSides = scratch.rowSides;
  rowSides.assign(rows.size(), side);
  if (unlisted) {
    // Each point's message before its side's, which may print too.
    for (std::size_t k = 0; k < rows.size(); ++k) {
      consolef("★罒Vector Vt.empty()= %d\n", 1);
      if (!r.random) side = rowSides[k] = sideAt(sides, rows[k], hairTangent(p, rows[k]), side);
    }
  } else if (!r.random && !rows.empty()) {
    sidesAlong(sides, rows, side, scratch.sideScratch, rowSides);
    side = rowSides.back();
  }
  float3 points[4], tangents[4], shifts[4];
  alignas(16) float halfWidths[4];
  for (std::size_t k = 0; k < rows.size(); k += 4, out += 4 * rowSize) {
    const std::size_t lanes = std::min<std::size_t>(4, rows.size() - k);
    for (std::size_t l = 0; l < lanes; ++l) {
      const int i = rows[k + l];
      points[l] = p[static_cast<std::size_t>(i)];
      tangents[l] = r.random && n < 3 && i == 0 ? d0 : hairTangent(p, i);
      halfWidths[l] = in.widths[static_cast<std::size_t>(i)] * r.widthFactor * kind.widthScale;
      shifts[l] = i == 0 ? d0 * -r.rootExtension : float3{0, 0, 0};
    }
    // The last rows short of four, one at a time.
    if (lanes < 4) {
      for (std::size_t l = 0; l < lanes; ++l) {
        rowVertices(kind, points[l], rowSides[k + l], tangents[l], halfWidths[l], shifts[l], {out + l * rowSize, rowSize});
      }
      break;
    }
    rowVerticesLanes<Columns>(kind, loadLanes(points), loadLanes(&rowSides[k]), loadLanes(tangents),
                              _mm_load_ps(halfWidths), loadLanes(shifts), out);
  }
  return side;
}

// buildHairOf for the kind's column count; scalp holds what the hairs' side
// inputs share.
float3 buildHair(const HairInputs& in, const SideInputs& scalp, const RowSettings& r, float3 side,
                 HairScratch& scratch, float3* out, std::span<std::int32_t> rows) {
  if (in.points.empty()) return side;
  SideInputs sides = scalp;
  sides.points = in.points;
  sides.normals = in.normals;
  sides.candidates = in.candidates;
  switch (in.kind->columns) {
    case 1:
      return buildHairOf<1>(in, sides, r, side, scratch, out, rows);
    case 2:
      return buildHairOf<2>(in, sides, r, side, scratch, out, rows);
    case 3:
      return buildHairOf<3>(in, sides, r, side, scratch, out, rows);
    default:
      return buildHairOf<4>(in, sides, r, side, scratch, out, rows);
  }
}

bool sameBits(const float3& a, const float3& b) { return std::memcmp(&a, &b, sizeof(float3)) == 0; }

// The kind of hair h of the rows, which has one.
const StripKind& kindOf(const StripKinds& kinds, const StripRows& plan, std::size_t h) {
  return kinds.of(plan.hairs[h].columns, plan.hairs[h].closed);
}

// Whether hair h was built, not left out.
bool wasBuilt(const StripRows& plan, std::size_t h) { return plan.hairs[h].columns != 0; }

// The quads between the rows of hair h.
std::size_t quadsOf(const StripKinds& kinds, const StripRows& plan, std::size_t h) {
  const std::size_t rows = plan.rows[h].size();
  if (!wasBuilt(plan, h) || rows < 2) return 0;
  return (rows - 1) * static_cast<std::size_t>(kindOf(kinds, plan, h).polygonsPerRow);
}

// The rows numbered the edges as they joined; an empty build says so as the
// polygon copy and the edge derivation would.
void finishPolygons(BuiltGeometry& geometry) {
  if (geometry.polygons.empty()) consolef("★★Resize  无 VV iSize ＜ 1, iSize=%d", 0);
  markEdgesNumbered(geometry);
}

// Where each hair's quads and edges begin among all of them, and their totals
// at the end.
struct QuadPlaces {
  std::vector<std::size_t> quads{0}, edges{0};
};

QuadPlaces quadPlaces(const StripRows& plan, const StripKinds& kinds) {
  QuadPlaces places;
  places.quads.reserve(plan.hairs.size() + 1);
  places.edges.reserve(plan.hairs.size() + 1);
  for (std::size_t h = 0; h < plan.hairs.size(); ++h) {
    const bool built = wasBuilt(plan, h);
    const std::size_t rows = plan.rows[h].size();
    places.quads.push_back(places.quads.back() + quadsOf(kinds, plan, h));
    places.edges.push_back(places.edges.back() + (built ? stripEdgeCount(kindOf(kinds, plan, h), rows) : 0));
  }
  return places;
}

// The texture coordinates of the rows, hairs side by side on the pool; the
// UV list made from equal rows is left as it stands while nothing has
// changed it since.
void makeUvs(runtime::WorkerPool& pool, UvList& uvs, UvListSource& source, StripRows& plan, const StripKinds& kinds,
             PointProfiles& profiles, const QuadPlaces& places) {
  if (source.revision == uvs.revision() && source.rows == plan) return;
  std::vector<std::span<const float>> vs(plan.hairs.size());
  for (std::size_t h = 0; h < plan.hairs.size(); ++h) {
    if (places.quads[h + 1] > places.quads[h]) vs[h] = profiles.vs(plan.hairs[h].pointCount);
  }
  uvs.clear();
  UvCorner* corners = uvs.appendListsToWrite(places.quads.back(), 4).data();
  // Read only: a writable look at the rows would count as a change.
  const StripRows& rows = plan;
  pool.forEachRange(rows.hairs.size(), kHairsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t h = first; h < end; ++h) {
      if (places.quads[h + 1] == places.quads[h]) continue;
      writeStripUvs(kindOf(kinds, rows, h), rows.rows[h], vs[h], corners + 4 * places.quads[h]);
    }
  });
  std::swap(source.rows, plan);
  source.revision = uvs.revision();
}

// Writes the vertex numbers first, first + 1, .. of one row at out[at] on,
// when there is a list.
void writeRow(std::int32_t* out, std::size_t at, std::size_t first, int count) {
  if (out == nullptr) return;
  for (int j = 0; j < count; ++j) out[at + static_cast<std::size_t>(j)] = static_cast<std::int32_t>(first) + j;
}

// Renews the polygon-side buffers from the rows, hairs side by side on the
// pool: each hair's rows follow the hair's before in the vertices.
void makePolygons(runtime::WorkerPool& pool, BuiltGeometry& geometry, const StripRows& plan, const StripKinds& kinds,
                  const QuadPlaces& places) {
  geometry.polygons.clear();
  geometry.cornerEdges.clear();
  geometry.edges.clear();
  std::uint32_t* corners = geometry.polygons.appendListsToWrite(places.quads.back(), 4).data();
  std::uint32_t* sides = geometry.cornerEdges.appendListsToWrite(places.quads.back(), 4).data();
  geometry.edges.resize(places.edges.back());
  std::vector<std::uint32_t> firstVertex(plan.hairs.size() + 1, 0);
  for (std::size_t h = 0; h < plan.hairs.size(); ++h) {
    const std::size_t rows = wasBuilt(plan, h) ? plan.rows[h].size() : 0;
    const auto rowSize = wasBuilt(plan, h) ? static_cast<std::uint32_t>(kindOf(kinds, plan, h).columns + 1) : 0u;
    firstVertex[h + 1] = firstVertex[h] + static_cast<std::uint32_t>(rows) * rowSize;
  }
  pool.forEachRange(plan.hairs.size(), kHairsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t h = first; h < end; ++h) {
      if (places.quads[h + 1] == places.quads[h]) continue;
      writeStripQuads(kindOf(kinds, plan, h), firstVertex[h], plan.rows[h].size(), corners + 4 * places.quads[h],
                      sides + 4 * places.quads[h], geometry.edges.data() + places.edges[h],
                      static_cast<std::uint32_t>(places.edges[h]));
    }
  });
}

// The rows a hair hands the add-on: its first row as its root, its first
// and second rows, and its last row as its tip (none for open strips of
// three columns; the first vertices for a hair without rows). Each list
// holds the hairs' rows end to end, in hair order; where a hair's begin
// follows from the hairs before it, and the hairs are written side by side
// on the pool.
void writeIndexLists(runtime::WorkerPool& pool, const std::vector<HairInputs>& inputs,
                     const std::vector<std::size_t>& firstVertex, const StripBuildOutput& out) {
  if (out.roots == nullptr && out.tips == nullptr && out.firstRow == nullptr && out.secondRow == nullptr) return;
  const auto rowSizeOf = [&](std::size_t h) {
    const HairInputs& in = inputs[h];
    return in.kind == nullptr || in.points.empty() ? 0 : in.kind->columns + 1;
  };
  const auto hasTip = [&](std::size_t h) { return inputs[h].kind->columns != 3 || inputs[h].kind->closed; };
  const std::size_t planned = inputs.size();
  std::vector<std::size_t> rowsAt(planned + 1, 0), tipsAt(planned + 1, 0);
  for (std::size_t h = 0; h < planned; ++h) {
    const auto rowSize = static_cast<std::size_t>(rowSizeOf(h));
    rowsAt[h + 1] = rowsAt[h] + (firstVertex[h + 1] > firstVertex[h] ? rowSize : 0);
    tipsAt[h + 1] = tipsAt[h] + (rowSize != 0 && hasTip(h) ? rowSize : 0);
  }
  pool.forEachRange(planned, kHairsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t h = first; h < end; ++h) {
      const int rowSize = rowSizeOf(h);
      if (rowSize == 0) continue;
      std::size_t lastRow = 0;
      if (firstVertex[h + 1] > firstVertex[h]) {
        const std::size_t row = firstVertex[h];
        writeRow(out.roots, rowsAt[h], row, rowSize);
        writeRow(out.firstRow, rowsAt[h], row, rowSize);
        writeRow(out.secondRow, rowsAt[h], row + static_cast<std::size_t>(rowSize), rowSize);
        lastRow = firstVertex[h + 1] - static_cast<std::size_t>(rowSize);
      }
      if (hasTip(h)) writeRow(out.tips, tipsAt[h], lastRow, rowSize);
    }
  });
}

void writeCount(std::int32_t* out, std::size_t n) {
  if (out != nullptr) *out = static_cast<std::int32_t>(n);
}

// Per hair its polygons' numbers, consecutive from hair to hair, as the
// texture coordinates number them; hairs past the rows have none. Hair h's
// begin at the quads of the hairs before it, hairs side by side on the pool.
void numberHairPolygons(runtime::WorkerPool& pool, ListTable<int>& hairPolygons, const StripRows& plan,
                        const QuadPlaces& places, int hairs) {
  hairPolygons.clear();
  const std::size_t planned = plan.hairs.size();
  hairPolygons.appendSizedLists(planned, [&](std::size_t h) { return places.quads[h + 1] - places.quads[h]; });
  pool.forEachRange(planned, kHairsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t h = first; h < end; ++h) {
      const std::span<int> numbers = hairPolygons.listToWrite(h);
      std::iota(numbers.begin(), numbers.end(), static_cast<int>(places.quads[h]));
    }
  });
  hairPolygons.padTo(static_cast<std::size_t>(hairs));
}

// Per hair material weights from the "sp权mat" group (-1 without a weight),
// or 0.5 each without a group.
std::vector<float> materialWeights(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp,
                                   const HairSource& system, const BuildSettings& b) {
  std::vector<float> weights;
  const auto count = static_cast<std::size_t>(std::max(0, b.hairs));
  if (b.materialGroup == nullptr || b.materialGroup[0] == '\0') {
    weights.assign(count, 0.5f);
    return weights;
  }
  weights.assign(count, -1.0f);
  mapWeightsOntoHairs(s, scalp, system, b.materialGroup, 2, b.withChildren, -1.0f, &weights, &pool);
  return weights;
}

}  // namespace

void buildStrips(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp, const SettingsGroup& settings,
                 const StripPositionsTarget* positions, const HairSource& system, bool forceNormals,
                 bool forcePolygons, std::uint64_t drawSeed, const StripBuildOutput& out) {
  const std::uint64_t key = system.key();
  const auto isChanged = [&s](ChangeFlag flag) { return changed(s.stateMapG, flag); };
  const BuildSettings b = readBuildSettings(settings, system, s.strandLengthMapG.find(key));
  const int hairs = std::max(0, b.hairs);
  // Sampled for the material indices; no build turns them into indices yet,
  // so every index stays -1 (leave the polygon's material alone).
  [[maybe_unused]] const std::vector<float> weights = materialWeights(s, pool, scalp, system, b);

  卍Bool& removed = s.removedHairMapG.use(key);
  removed.clearAll();
  removed.resize(hairs);
  const bool hairsChanged = isChanged(ChangeFlag::hairCount);
  if (hairsChanged && b.removeClose) {
    const float prefilter = (b.longest / static_cast<float>(b.maxPoints) + b.removeDistance) * 5.0f;
    removeCloseHairs(s, scalp, settings, system, b.withChildren, hairs, prefilter, b.removeDistance);
  }
  markHairsWithoutStrips(s.strandPointMapG.find(key), removed);

  const double expected = static_cast<double>(b.maxPoints) * hairs;
  const bool normalsDue =
      hairsChanged || isChanged(ChangeFlag::segmentCount) || isChanged(ChangeFlag::twisted) || forceNormals;
  if (normalsDue && !b.random) faceNormalsAlongHairs(s, pool, scalp, &key, hairs, 1, isChanged(ChangeFlag::scalpChanged));

  const RowSettings r = readRowSettings(settings);
  s.materialIndexG.assign(static_cast<std::size_t>(hairs), -1);

  BuiltGeometry& geometry = s.geometryG;
  // The rows write every vertex, so the last build's are not cleared: a
  // build of as many vertices as the last (the position update) resizes
  // nothing, where clearing would fill them all with zeros first. A
  // reservation past the capacity clears them, which nothing then copies.
  const double reserved = expected * 5 * 1.2;
  if (reservable(reserved) && geometry.vertices.capacity() < static_cast<std::size_t>(reserved)) geometry.vertices.clear();
  reserveFor(geometry.vertices, reserved);
  StripRows& plan = s.stripRowsG;
  plan.hairs.clear();
  plan.rows.clear();
  plan.hairs.reserve(static_cast<std::size_t>(hairs));
  reserveFor(plan.rows, hairs, expected);
  plan.uvScaleBits = std::bit_cast<std::uint32_t>(r.uvScale);

  const auto* resampled = s.resampledMapG.find(key);
  const auto* kinds = s.stripKindMapG.find(key);
  卍Bool* closedFlags = s.triangleFlagMapG.find(key);
  const auto* dropLists = s.angleListMapG.find(key);
  const auto* normals = s.faceNormalMapG.find(key);
  const auto* candidates = s.V毛序V检测ξ面lastMapG.find(key);
  const std::span<const float3> faceNormals = s.scalpFacesG.normals;
  const StripKinds stripKinds(r.bow, s.hasColumnWeights, r.autoWidth);
  PointProfiles profiles(r.width, r.uvScale);
  SideDraws draws{drawSeed, s.sideDrawCountG};
  const SideInputs scalpSides{{}, {}, {}, &scalp, r.smooth, faceNormals};

  // In hair order: which hairs are built, of what kind, where their rows and
  // vertices go, and the random sides drawn, which follow the hair order.
  // The build ends at the first hair without a kind.
  std::vector<HairInputs> inputs;
  std::vector<std::size_t> firstVertex{0};
  inputs.reserve(static_cast<std::size_t>(hairs));
  firstVertex.reserve(static_cast<std::size_t>(hairs) + 1);
  for (int h = 0; h < hairs; ++h) {
    const bool isRemoved = removed[h] != 0;
    const bool closed = closedFlags != nullptr ? (*closedFlags)[h] != 0 : false;
    HairInputs in;
    std::size_t vertices = 0;
    if (isRemoved) {
      plan.hairs.push_back({});
    } else {
      const int columns = kinds != nullptr && static_cast<std::size_t>(h) < kinds->size() ? (*kinds)[static_cast<std::size_t>(h)] : 0;
      if (columns < 1 || columns > kMaxColumns) break;
      in.points = entryOf(resampled, h);
      in.kind = &stripKinds.of(columns, closed);
      in.dropList = r.dropPoints ? entryOf(dropLists, h) : std::span<const int>{};
      in.normals = entryOf(normals, h);
      in.candidates = entryOf(candidates, h);
      const int n = static_cast<int>(in.points.size());
      if (n > 0) {
        in.widths = profiles.widths(n);
        if (r.random || r.closed) in.drawnSide = randomSide(n >= 2 ? unitOrZero(in.points[1] - in.points[0]) : float3{0, 0, 0}, draws);
        vertices = rowCountOf(n, in.dropList, r) * static_cast<std::size_t>(columns + 1);
      }
      plan.hairs.push_back({columns, in.kind->closed, static_cast<std::int32_t>(n)});
    }
    inputs.push_back(in);
    firstVertex.push_back(firstVertex.back() + vertices);
  }
  s.sideDrawCountG = draws.counter;
  const std::size_t planned = inputs.size();
  plan.rows.appendSizedLists(planned, [&](std::size_t h) {
    return inputs[h].kind != nullptr ? (firstVertex[h + 1] - firstVertex[h]) / static_cast<std::size_t>(inputs[h].kind->columns + 1) : 0;
  });
  geometry.vertices.resize(firstVertex.back());

  // The hairs in ranges on the pool's threads. A hair that does not draw its
  // side starts from the last side of the hair before; a range's first hair
  // starts from none, and the pass below builds it again from the side the
  // range before ends with, and the hairs after it, until the side handed on
  // is the one the range found.
  const std::size_t ranges = pool.rangeCount(planned, kHairsPerRange);
  std::vector<float3> sideIn(planned), sideOut(planned);
  std::vector<std::uint8_t> finite(planned, 1);
  std::vector<CapturedOutput::Mark> outputEnd(planned);
  std::vector<CapturedOutput> lines(ranges);
  const auto build = [&](std::size_t h, float3 side, HairScratch& scratch) {
    sideIn[h] = side;
    float3* rowsAt = geometry.vertices.data() + firstVertex[h];
    sideOut[h] = inputs[h].kind != nullptr ? buildHair(inputs[h], scalpSides, r, side, scratch, rowsAt, plan.rows.listToWrite(h)) : side;
    finite[h] = std::all_of(rowsAt, geometry.vertices.data() + firstVertex[h + 1], isFinite) ? 1 : 0;
  };
  try {
    pool.forRanges(planned, kHairsPerRange, [&](std::size_t range, std::size_t first, std::size_t end) {
      const ConsoleCapture capture(lines[range]);
      HairScratch scratch;
      float3 side{0, 0, 0};
      for (std::size_t h = first; h < end; ++h) {
        build(h, side, scratch);
        side = sideOut[h];
        outputEnd[h] = lines[range].mark();
      }
    });
  } catch (...) {
    for (const CapturedOutput& output : lines) output.replay();
    throw;
  }
  HairScratch scratch;
  for (std::size_t range = 0; range < ranges; ++range) {
    const std::size_t first = pool.rangeBegin(planned, ranges, range);
    const std::size_t end = pool.rangeBegin(planned, ranges, range + 1);
    CapturedOutput again;
    std::size_t h = first;
    if (range > 0) {
      const ConsoleCapture capture(again);
      for (float3 side = sideOut[first - 1]; h < end && !inputs[h].drawnSide && !sameBits(sideIn[h], side); ++h) {
        build(h, side, scratch);
        side = sideOut[h];
      }
    }
    again.replay();
    lines[range].replay(h == first ? CapturedOutput::Mark{0, 0} : outputEnd[h - 1]);
  }
  const bool allFinite = std::all_of(finite.begin(), finite.end(), [](std::uint8_t f) { return f != 0; });
  const QuadPlaces places = quadPlaces(plan, stripKinds);
  numberHairPolygons(pool, s.hairPolygonsG, plan, places, hairs);
  // The polygon-side buffers are renewed only when the topology may have
  // changed; otherwise they keep the last such build's.
  const bool renewPolygons = hairsChanged || isChanged(ChangeFlag::facePointCount) || forcePolygons;
  if (renewPolygons) makePolygons(pool, geometry, plan, stripKinds, places);
  makeUvs(pool, s.uvListG, s.uvSourceG, plan, stripKinds, profiles, places);

  if (geometry.vertices.empty()) consolef("★★Resize  无 V  iSize ＜ 1, iSize=%d", 0);

  const bool positionsOnly =
      !isChanged(ChangeFlag::facePointCount) || isChanged(ChangeFlag::twisted) || isChanged(ChangeFlag::updateMaterial);
  if (positionsOnly && positions != nullptr) positions->write(pool, geometry.vertices, allFinite, scalp);

  writeIndexLists(pool, inputs, firstVertex, out);

  if (renewPolygons) finishPolygons(geometry);
  writeCount(out.vertexCount, geometry.vertices.size());
  writeCount(out.edgeCount, geometry.edges.size());
  writeCount(out.loopCount, geometry.polygons.items().size());
  writeCount(out.polygonCount, geometry.polygons.size());
}

}  // namespace sl::hair
