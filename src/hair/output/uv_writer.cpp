#include "hair/output/uv_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "hair/output/record_blocks.h"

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

// From 4.0 on a UV map holds two floats a corner; the corners' selection
// lives in attributes of its own, which the strips leave as the host made
// them.
std::size_t writeUvMap(const UvList& uvs, std::size_t from, std::size_t entries, const host::MeshView& view) {
  float* map = view.attributes.uvs;
  BlockPreparer prepared(reinterpret_cast<host::addr_t>(map), 2 * sizeof(float), static_cast<std::size_t>(view.totloop));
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

}  // namespace

std::size_t writeLoopUvs(const UvList& uvs, std::size_t from, std::size_t entries, const host::MeshView& view) {
  if (host::meshesAsAttributes()) return writeUvMap(uvs, from, entries, view);
  const std::byte* loopstart = firstField(view.polys, F::MPoly::loopstart);
  const std::byte* totloop = firstField(view.polys, F::MPoly::totloop);
  const std::size_t polyStride = host::recordSize<host::MPoly>();
  std::byte* uv = firstField(view.loopUVs, F::MLoopUV::uv);
  std::byte* flag = firstField(view.loopUVs, F::MLoopUV::flag);
  const std::size_t stride = host::recordSize<host::MLoopUV>();
  const bool whole = laidOutAsUvCorner();
  BlockPreparer prepared(view.loopUVs, static_cast<std::size_t>(view.totloop));
  for (std::size_t p = from; p < entries; ++p) {
    std::int32_t start;
    std::int32_t size;
    std::memcpy(&start, loopstart + p * polyStride, sizeof start);
    std::memcpy(&size, totloop + p * polyStride, sizeof size);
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
  return entries;
}

}  // namespace sl::hair
