// Strips from plain arrays, for callers without a Blender (the command
// line): the scalp, its vertex groups, the hairs and the settings handed
// over one call each, a build, and a take of the strip mesh into arrays of
// the sizes the build reported. Every size is checked; a call that fails
// reports why and gives 0, leaving what was held.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/worker_pool_instance.h"
#include "hair/request/plain_inputs.h"
#include "platform/platform.h"
#include "runtime/export_guard.h"

namespace {
constexpr char kSourceLabel[] = "exports/plain_strip_exports.cpp";

// One process-wide holder behind the exports below, so a second caller's scalp, groups or settings
// land in the same object as the first's.
sl::hair::PlainInputs plainInputsG;

// A count and its array: a negative count, or a missing array for a count
// above 0, is no array.
template <class T>
bool arrayGiven(const T* data, std::int32_t count) {
  // A null array passes only with count 0: (null, 0) is accepted, (null, 3) is not, and a count of
  // -1 is refused whatever the pointer.
  return count >= 0 && (data != nullptr || count == 0);
}

// The count is a std::size_t, so callers rule out negative values with arrayGiven before casting;
// a -1 cast here would become an enormous length.
template <class T>
std::span<const T> spanOf(const T* data, std::size_t count) {
  // A count of 0 drops the pointer as well, so an empty array reaches the holder in one form
  // whether the caller passed null or not.
  return count == 0 ? std::span<const T>{} : std::span<const T>(data, count);
}

// Turns a fault text into the export's result: a null fault is success and gives 1, while a text
// is reported under the export's name and gives 0.
std::int32_t answer(const char* function, const char* fault) {
  if (fault == nullptr) return 1;
  SL_REPORT(function, "__", "◆", fault);
  return 0;
}
}  // namespace

// For 4 vertices, 2 faces and 6 corners this spans 12 floats, 3 offsets and 6 vertex indices.
SL_EXPORT std::int32_t iΔ数组头皮(const float* positions, std::int32_t vertexCount, const std::int32_t* faceOffsets,
                                 std::int32_t faceCount, const std::int32_t* cornerVerts, std::int32_t cornerCount,
                                 const float* worldMatrix) {
  const char* function = SL_U8("iΔ数组头皮");
  if (!arrayGiven(positions, vertexCount) || !arrayGiven(faceOffsets, faceCount) ||
      !arrayGiven(cornerVerts, cornerCount))
    return answer(function, "counts/arrays 不对");
  return sl::guardedExport(function, 0, [&] {
    // Offsets run one longer than the faces, but no faces means length 0 and not 1, because the
    // check above lets faceOffsets be null in that case.
    const std::size_t offsets = faceCount > 0 ? static_cast<std::size_t>(faceCount) + 1 : 0;
    // The cast comes before the multiplication by 3: 800,000,000 vertices need 2,400,000,000
    // floats, which no longer fits in an int32.
    return answer(function, plainInputsG.setScalp(spanOf(positions, 3 * static_cast<std::size_t>(vertexCount)),
                                                 spanOf(faceOffsets, offsets),
                                                 spanOf(cornerVerts, static_cast<std::size_t>(cornerCount)), worldMatrix));
  });
}

SL_EXPORT std::int32_t iΔ数组头皮组(const char* name, const float* weights, std::int32_t vertexCount) {
  const char* function = SL_U8("iΔ数组头皮组");
  if (!arrayGiven(weights, vertexCount)) return answer(function, "counts/arrays 不对");
  return sl::guardedExport(function, 0, [&] {
    return answer(function, plainInputsG.addGroup(name, spanOf(weights, static_cast<std::size_t>(vertexCount))));
  });
}

SL_EXPORT std::int32_t iΔ数组毛发(const float* points, std::int32_t pointCount, const std::int32_t* offsets,
                                 std::int32_t hairCount) {
  const char* function = SL_U8("iΔ数组毛发");
  // Unlike the scalp's face offsets, the hair offsets are required even for 0 hairs, since
  // hairCount + 1 entries are spanned in every case.
  if (!arrayGiven(points, pointCount) || hairCount < 0 || offsets == nullptr) return answer(function, "counts/arrays 不对");
  return sl::guardedExport(function, 0, [&] {
    // Two hairs of five points each come in as 10 points, so 30 floats, with 3 offsets.
    return answer(function, plainInputsG.setHair(spanOf(points, 3 * static_cast<std::size_t>(pointCount)),
                                                spanOf(offsets, static_cast<std::size_t>(hairCount) + 1)));
  });
}

SL_EXPORT std::int32_t iΔ数组设置(const char* name, std::int32_t kind, double number, const char* text) {
  const char* function = SL_U8("iΔ数组设置");
  return sl::guardedExport(function, 0, [&] {
    // The cast only relabels the number as a kind; number and text are both handed on whichever
    // kind it is.
    return answer(function, plainInputsG.setSetting(name, static_cast<sl::hair::PlainSettingKind>(kind), number, text));
  });
}

namespace {
// Builds with the draws seeded by seed and writes the five counts.
std::int32_t buildSeeded(const char* function, std::int32_t weightedRows, std::uint64_t seed, std::int32_t* counts) {
  if (counts == nullptr) return answer(function, "counts 二二 Ψ0");
  // Cleared before the build starts, so a failed one leaves five zeros and not the sizes of an
  // earlier build.
  for (int i = 0; i < 5; ++i) counts[i] = 0;
  return sl::guardedExport(function, 0, [&] {
    sl::hair::PlainStripCounts built;
    const char* fault = plainInputsG.build(sl::runtime::workerPoolG(), sl::flagSet(weightedRows), seed, built);
    if (fault == nullptr) {
      // iΔ数组取条 reads these five back by position, so this order and the one there have to change
      // together.
      const std::int32_t values[5] = {built.vertices, built.edges, built.corners, built.faces, built.listEntries};
      for (int i = 0; i < 5; ++i) counts[i] = values[i];
    }
    return answer(function, fault);
  });
}
}  // namespace

// The seed is the tick count at the call, so two builds of the same input can draw differently;
// iΔ数组建条种 takes the seed from the caller instead.
SL_EXPORT std::int32_t iΔ数组建条(std::int32_t weightedRows, std::int32_t* counts) {
  return buildSeeded(SL_U8("iΔ数组建条"), weightedRows, sl::platform::tickCount(), counts);
}

SL_EXPORT std::int32_t iΔ数组建条种(std::int32_t weightedRows, std::uint64_t seed, std::int32_t* counts) {
  return buildSeeded(SL_U8("iΔ数组建条种"), weightedRows, seed, counts);
}

// Meant to follow a successful build: counts holds the five numbers that build wrote, and they say
// how large the caller's arrays are.
SL_EXPORT std::int32_t iΔ数组取条(const std::int32_t* counts, float* positions, std::int32_t* edges,
                                 std::int32_t* faceOffsets, std::int32_t* faceKinds, std::int32_t* cornerVerts,
                                 float* cornerUvs, std::int32_t* roots, std::int32_t* tips, std::int32_t* firstRow,
                                 std::int32_t* secondRow) {
  const char* function = SL_U8("iΔ数组取条");
  if (counts == nullptr) return answer(function, "counts 二二 Ψ0");
  return sl::guardedExport(function, 0, [&] {
    // The pointers are matched by position, and eight of the ten are int32_t*, so swapping two of
    // them would still compile.
    const sl::hair::PlainStripCounts sizes{counts[0], counts[1], counts[2], counts[3], counts[4]};
    return answer(function, plainInputsG.take(sizes, {positions, edges, faceOffsets, faceKinds, cornerVerts, cornerUvs,
                                                      roots, tips, firstRow, secondRow}));
  });
}

// Gives 1 when the holder's release reports true; 0 covers both a false answer and the guard's
// fallback.
SL_EXPORT std::int32_t bΔ数组放() {
  return sl::guardedExport(SL_U8("bΔ数组放"), 0, [] { return plainInputsG.release() ? 1 : 0; });
}
