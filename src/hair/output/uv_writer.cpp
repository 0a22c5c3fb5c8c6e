#include "hair/output/uv_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <algorithm>
#include <vector>

#include "hair/output/record_blocks.h"
#include "runtime/worker_pool.h"

namespace sl::hair {
namespace F = host::fields;

namespace {

// Whether the active build lays MLoopUV out as UvCorner, so that a polygon's
// corners go in as they stand.
bool laidOutAsUvCorner() {
  return host::recordSize<host::MLoopUV>() == sizeof(UvCorner) && F::MLoopUV::uv.offset() == offsetof(UvCorner, u) &&
         offsetof(UvCorner, v) == offsetof(UvCorner, u) + sizeof(float) &&
         F::MLoopUV::flag.offset() == offsetof(UvCorner, flag);
}

// Quads, nearly every polygon of a strip, are copied with a size known here,
// which the compiler copies in place rather than through a call.
void copyCorners(std::byte* to, std::span<const UvCorner> corners) {
  constexpr std::size_t kQuad = 4;
  if (corners.size() == kQuad) {
    std::memcpy(to, corners.data(), kQuad * sizeof(UvCorner));
  } else {
    std::memcpy(to, corners.data(), corners.size_bytes());
  }
}

}  // namespace

namespace {

struct PolygonCorners {
  const std::byte* loopstart;
  const std::byte* totloop;
  std::size_t stride;

  std::int32_t start(std::size_t p) const {
    std::int32_t v;
    std::memcpy(&v, loopstart + p * stride, sizeof v);
    return v;
  }
  std::int32_t size(std::size_t p) const {
    std::int32_t v;
    std::memcpy(&v, totloop + p * stride, sizeof v);
    return v;
  }
};

// Writes the lists [from, end) until one misfits its polygon; gives that one,
// or end.
std::size_t writeRange(const UvList& uvs, std::size_t from, std::size_t end, const host::MeshView& view,
                       const PolygonCorners& polygons) {
  std::byte* uv = firstField(view.loopUVs, F::MLoopUV::uv);
  std::byte* flag = firstField(view.loopUVs, F::MLoopUV::flag);
  const std::size_t stride = host::recordSize<host::MLoopUV>();
  const bool whole = laidOutAsUvCorner();
  BlockPreparer prepared(view.loopUVs, static_cast<std::size_t>(view.totloop));
  for (std::size_t p = from; p < end; ++p) {
    const std::int32_t start = polygons.start(p);
    const std::int32_t size = polygons.size(p);
    const std::span<const UvCorner> corners = uvs[p];
    if (corners.size() != static_cast<std::size_t>(size)) return p;
    if (corners.empty()) continue;
    const auto first = static_cast<std::size_t>(start);
    prepared.before(first, first + corners.size());
    if (whole) {
      copyCorners(uv + first * stride, corners);
      continue;
    }
    for (std::size_t c = 0; c < corners.size(); ++c) {
      std::byte* record = uv + (first + c) * stride;
      std::memcpy(record, &corners[c].u, sizeof(float));
      std::memcpy(record + sizeof(float), &corners[c].v, sizeof(float));
      std::memcpy(flag + (first + c) * stride, &corners[c].flag, sizeof(std::int32_t));
    }
  }
  return end;
}

// From 4.0 on a UV map holds two floats a corner; the corners' selection
// lives in attributes of its own, which the strips leave as the host made
// them.
std::size_t writeUvMap(const UvList& uvs, std::size_t from, std::size_t entries, const host::MeshView& view) {
  float* map = view.attributes.uvs;
  BlockPreparer prepared(reinterpret_cast<std::uint64_t>(map), 2 * sizeof(float), static_cast<std::size_t>(view.totloop));
  for (std::size_t p = from; p < entries; ++p) {
    const auto face = static_cast<std::int32_t>(p);
    const std::span<const UvCorner> corners = uvs[p];
    if (corners.size() != static_cast<std::size_t>(host::faceSize(view, face))) return p;
    if (corners.empty()) continue;
    const auto first = static_cast<std::size_t>(host::faceStart(view, face));
    prepared.before(first, first + corners.size());
    for (std::size_t c = 0; c < corners.size(); ++c) {
      map[2 * (first + c)] = corners[c].u;
      map[2 * (first + c) + 1] = corners[c].v;
    }
  }
  return entries;
}

// Polygons a thread takes at a time.
constexpr std::size_t kPolygonsPerRange = 16384;

// The corners of the lists [from, entries) as one run of loops: where the
// first goes, and how many.
struct CornerRun {
  std::size_t first = 0;
  std::size_t count = 0;
};

// Whether the lists [from, entries) fit their polygons and the polygons'
// corners lie in the loops as the lists' corners lie in the list, from the
// first polygon's loopstart on (as the mesh writer lays them out): then the
// lists go in as one run of corners, which is what writing them one by one
// writes. start(p) and size(p) read polygon p's first corner and count.
template <class Start, class Size>
std::optional<CornerRun> cornerRun(const UvList& uvs, std::size_t from, std::size_t entries, std::int32_t totloop,
                                   Start start, Size size, runtime::WorkerPool* pool) {
  const std::span<const std::uint32_t> starts = uvs.starts();
  if (entries <= from || entries >= starts.size()) return std::nullopt;
  const std::int64_t first = start(from);
  const std::int64_t count = static_cast<std::int64_t>(starts[entries]) - starts[from];
  if (first < 0 || first + count > totloop) return std::nullopt;
  const std::int64_t shift = first - starts[from];
  const bool inOrder = holdsForAll(pool, entries - from, [&](std::size_t begin, std::size_t end) {
    std::int64_t differ = 0;
    for (std::size_t p = from + begin; p < from + end; ++p) {
      differ |= (static_cast<std::int64_t>(start(p)) ^ (starts[p] + shift)) |
                (static_cast<std::int64_t>(size(p)) ^ (static_cast<std::int64_t>(starts[p + 1]) - starts[p]));
    }
    return differ == 0;
  });
  if (!inOrder) return std::nullopt;
  return CornerRun{static_cast<std::size_t>(first), static_cast<std::size_t>(count)};
}

// The corners from list `from` on, a run of them, into MLoopUV.
void writeCornerRun(const UvList& uvs, std::size_t from, const CornerRun& run, const host::MeshView& view,
                    runtime::WorkerPool* pool) {
  const std::size_t stride = host::recordSize<host::MLoopUV>();
  std::byte* uv = firstField(view.loopUVs, F::MLoopUV::uv) + run.first * stride;
  std::byte* flag = firstField(view.loopUVs, F::MLoopUV::flag) + run.first * stride;
  const UvCorner* corners = uvs.items().data() + uvs.starts()[from];
  const host::addr_t records = view.loopUVs.addr() + run.first * stride;
  if (laidOutAsUvCorner()) {
    writeInBlocks(pool, records, stride, run.count, [uv, corners](std::size_t begin, std::size_t end) {
      std::memcpy(uv + begin * sizeof(UvCorner), corners + begin, (end - begin) * sizeof(UvCorner));
    });
    return;
  }
  writeInBlocks(pool, records, stride, run.count, [uv, flag, stride, corners](std::size_t begin, std::size_t end) {
    for (std::size_t c = begin; c < end; ++c) {
      std::memcpy(uv + c * stride, &corners[c].u, sizeof(float));
      std::memcpy(uv + c * stride + sizeof(float), &corners[c].v, sizeof(float));
      std::memcpy(flag + c * stride, &corners[c].flag, sizeof(std::int32_t));
    }
  });
}

// The same into a UV map, from 4.0 on.
void writeCornerRunToMap(const UvList& uvs, std::size_t from, const CornerRun& run, const host::MeshView& view,
                         runtime::WorkerPool* pool) {
  float* map = view.attributes.uvs + 2 * run.first;
  const UvCorner* corners = uvs.items().data() + uvs.starts()[from];
  writeInBlocks(pool, reinterpret_cast<host::addr_t>(map), 2 * sizeof(float), run.count,
                [map, corners](std::size_t begin, std::size_t end) {
                  for (std::size_t c = begin; c < end; ++c) {
                    map[2 * c] = corners[c].u;
                    map[2 * c + 1] = corners[c].v;
                  }
                });
}

}  // namespace

std::size_t writeLoopUvs(const UvList& uvs, std::size_t from, std::size_t entries, const host::MeshView& view,
                         runtime::WorkerPool* pool) {
  if (host::meshesAsAttributes()) {
    const std::int32_t* offsets = view.attributes.faceOffsets;
    const auto start = [offsets](std::size_t p) { return offsets[p]; };
    const auto size = [offsets](std::size_t p) { return std::int64_t{offsets[p + 1]} - offsets[p]; };
    if (const auto run = cornerRun(uvs, from, entries, view.totloop, start, size, pool)) {
      writeCornerRunToMap(uvs, from, *run, view, pool);
      return entries;
    }
    return writeUvMap(uvs, from, entries, view);
  }
  const PolygonCorners polygons{firstField(view.polys, F::MPoly::loopstart), firstField(view.polys, F::MPoly::totloop),
                                host::recordSize<host::MPoly>()};
  const auto start = [&polygons](std::size_t p) { return polygons.start(p); };
  const auto size = [&polygons](std::size_t p) { return polygons.size(p); };
  if (const auto run = cornerRun(uvs, from, entries, view.totloop, start, size, pool)) {
    writeCornerRun(uvs, from, *run, view, pool);
    return entries;
  }
  if (pool == nullptr || pool->threads() <= 1 || entries <= from) return writeRange(uvs, from, entries, view, polygons);
  // Each range first checks that its polygons' corners follow each other
  // (from the polygon before it on) and that its lists fit, then writes
  // those that come before the first misfit of all.
  const std::size_t count = entries - from;
  const std::size_t ranges = pool->rangeCount(count, kPolygonsPerRange);
  std::vector<std::size_t> misfit(ranges, entries);
  std::vector<std::uint8_t> inOrder(ranges, 1);
  pool->forRanges(count, kPolygonsPerRange, [&](std::size_t r, std::size_t begin, std::size_t end) {
    for (std::size_t p = from + begin; p < from + end; ++p) {
      if (p > from && static_cast<std::int64_t>(polygons.start(p)) <
                          static_cast<std::int64_t>(polygons.start(p - 1)) + polygons.size(p - 1)) {
        inOrder[r] = 0;
      }
      if (misfit[r] == entries && uvs[p].size() != static_cast<std::size_t>(polygons.size(p))) misfit[r] = p;
    }
  });
  if (std::find(inOrder.begin(), inOrder.end(), 0) != inOrder.end()) return writeRange(uvs, from, entries, view, polygons);
  const std::size_t stop = *std::min_element(misfit.begin(), misfit.end());
  pool->forEachRange(stop - from, kPolygonsPerRange,
                     [&](std::size_t begin, std::size_t end) { writeRange(uvs, from + begin, from + end, view, polygons); });
  return stop;
}

}  // namespace sl::hair
