/*
 * Checks each input array as the caller hands it over, keeps its own copy, and turns the held set
 * into strips that the caller then collects. Each setter runs its checks before it stores anything
 * and answers null or a message, so a refused call leaves the earlier input in place. A scalp has
 * to come before its groups and before build; build fills the counts, and take wants those same
 * counts back before it copies into the caller's arrays and drops the strips.
 */
#include "hair/request/plain_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace sl::hair {
namespace {

// Names as the host keeps them: at most 63 bytes.
constexpr std::size_t kNameRoom = 64;
constexpr std::size_t kTextRoom = 1024;

// The bounded length stops reading after 64 bytes, even without a terminator; 63 bytes pass, while
// 64 or an empty name fail.
bool validName(const char* name) {
  if (name == nullptr) return false;
  const std::size_t n = strnlen(name, kNameRoom);
  return n > 0 && n < kNameRoom;
}

// Floats left over after the last whole triple would be dropped, so the setters refuse such a
// length first.
std::vector<float3> pointsOf(std::span<const float> xyz) {
  std::vector<float3> points(xyz.size() / 3);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
  return points;
}

PlainStripCounts countsOf(const PlainStrips& s) {
  const auto count = [](std::size_t n) { return static_cast<std::int32_t>(n); };
  return {count(s.positions.size()), count(s.edges.size()), count(s.cornerVerts.size()),
          count(s.faceKinds.size()), count(s.roots.size())};
}

// Null means the caller does not want this array. Otherwise from.size() elements are written with
// no check on the room in out, which is why take compares the counts beforehand.
template <class T, class From>
void copyInto(T* out, const From& from) {
  if (out == nullptr) return;
  for (std::size_t i = 0; i < from.size(); ++i) out[i] = static_cast<T>(from[i]);
}

}  // namespace

const char* PlainInputs::setScalp(std::span<const float> positions, std::span<const std::int32_t> faceOffsets,
                                  std::span<const std::int32_t> cornerVerts, const float* matrix) {
  if (positions.size() % 3 != 0) return "scalp positions: not 3 floats a vertex";
  const std::size_t vertices = positions.size() / 3;
  if (!faceOffsets.empty() && !validStrandOffsets(faceOffsets, cornerVerts.size()))
    return "scalp face offsets: not from 0 up to the corner count";
  if (faceOffsets.empty() && !cornerVerts.empty()) return "scalp corners without faces";
  if (std::any_of(cornerVerts.begin(), cornerVerts.end(),
                  [&](std::int32_t v) { return v < 0 || static_cast<std::size_t>(v) >= vertices; }))
    return "scalp corner vertex outside the vertices";
  ScalpMesh scalp;
  scalp.name = "Scalp";
  scalp.isMesh = true;
  // Copies as many bytes as the world matrix has, so the caller's array must be at least that
  // long. Without a matrix the mesh keeps its default.
  if (matrix != nullptr) std::memcpy(&scalp.world, matrix, sizeof scalp.world);
  scalp.positions = pointsOf(positions);
  scalp.faceOffsets.assign(faceOffsets.begin(), faceOffsets.end());
  scalp.cornerVerts.assign(cornerVerts.begin(), cornerVerts.end());
  // Identifies these arrays to the tables made from them until the next scalp.
  scalp.key = {reinterpret_cast<std::uint64_t>(scalp.faceOffsets.data()),
               reinterpret_cast<std::uint64_t>(scalp.cornerVerts.data()), scalp.faceCount(),
               static_cast<std::int32_t>(scalp.cornerVerts.size())};
  // Moving a vector hands over its buffer, so the addresses just put in the key still name the
  // held arrays.
  scalp_ = std::move(scalp);
  return nullptr;
}

// Groups are appended, so a name given twice is held twice. The weight count is checked against
// the scalp held now.
const char* PlainInputs::addGroup(const char* name, std::span<const float> weights) {
  if (!scalp_) return "vertex group before a scalp";
  if (!validName(name)) return "vertex group name: none, or longer than 63 bytes";
  if (weights.size() != scalp_->positions.size()) return "vertex group: not one weight a scalp vertex";
  scalp_->groups.push_back({name, {weights.begin(), weights.end()}});
  return nullptr;
}

const char* PlainInputs::setHair(std::span<const float> points, std::span<const std::int32_t> offsets) {
  if (points.size() % 3 != 0) return "hair points: not 3 floats a point";
  if (!validStrandOffsets(offsets, points.size() / 3)) return "hair offsets: not from 0 up to the point count";
  hairPoints_ = pointsOf(points);
  hairOffsets_.assign(offsets.begin(), offsets.end());
  return nullptr;
}

const char* PlainInputs::setSetting(const char* name, PlainSettingKind kind, double number, const char* text) {
  if (!validName(name)) return "setting name: none, or longer than 63 bytes";
  switch (kind) {
    case PlainSettingKind::integer:
      // The range test is written negated so that NaN fails it too, and it comes before the cast,
      // which is undefined for a value outside the int range. 2.5 is in range but refused by the
      // truncation test.
      if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) ||
          std::trunc(number) != number)
        return "setting: not a whole number within the int range";
      settings_.setInt(name, static_cast<std::int32_t>(number));
      break;
    case PlainSettingKind::real:
      // Only finite values too large for a float are refused, such as 1e39; NaN and infinity pass
      // on to the settings as they are.
      if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
        return "setting: beyond the float range";
      settings_.setFloat(name, static_cast<float>(number));
      break;
    case PlainSettingKind::text:
      if (text == nullptr || strnlen(text, kTextRoom) == kTextRoom) return "setting text: none, or longer than 1023 bytes";
      settings_.setText(name, text);
      break;
    // An enum made from a caller's integer can hold a value outside the three kinds, and it ends
    // here.
    default:
      return "setting kind: not 0 (int), 1 (float) or 2 (text)";
  }
  anySetting_ = true;
  return nullptr;
}

const char* PlainInputs::build(runtime::WorkerPool& pool, bool weightedRows, std::uint64_t drawSeed,
                               PlainStripCounts& counts) {
  // Cleared before the first check, so every refusal leaves zero counts. Without a scalp the
  // strips of the last build stay held; past that check they are gone, even if this build is
  // refused.
  counts = {};
  if (!scalp_) return "no scalp";
  strips_.reset();
  const PlainScalp scalp(*scalp_);
  // The held arrays' address keys the hair's tables, as a system record's does.
  const PlainHair hair(hairPoints_, hairOffsets_, reinterpret_cast<std::uint64_t>(this));
  state_ = std::make_unique<HairState>();
  strips_ = buildPlainStrips(*state_, pool, {scalp, settings_, hair, weightedRows, drawSeed});
  // As a host mesh never receives a vertex that is not finite, no caller
  // array does: huge or non-finite inputs refuse the build.
  if (!std::all_of(strips_->positions.begin(), strips_->positions.end(), isFinite)) {
    strips_.reset();
    return "strip vertices: not finite (NaN/inf), from the inputs' coordinates or the settings";
  }
  counts = countsOf(*strips_);
  return nullptr;
}

const char* PlainInputs::take(const PlainStripCounts& sizes, const PlainStripArrays& a) {
  if (!strips_) return "no strips built";
  const PlainStripCounts held = countsOf(*strips_);
  // A mismatch returns before anything is written and keeps the strips, so the caller can ask
  // again with the right sizes.
  if (sizes.vertices != held.vertices || sizes.edges != held.edges || sizes.corners != held.corners ||
      sizes.faces != held.faces || sizes.listEntries != held.listEntries)
    return "array sizes: not the counts of the strips built";
  const PlainStrips& s = *strips_;
  if (a.positions != nullptr && !s.positions.empty())
    std::memcpy(a.positions, s.positions.data(), s.positions.size() * sizeof(float3));
  if (a.edges != nullptr) {
    for (std::size_t e = 0; e < s.edges.size(); ++e) {
      a.edges[2 * e] = static_cast<std::int32_t>(s.edges[e][0]);
      a.edges[2 * e + 1] = static_cast<std::int32_t>(s.edges[e][1]);
    }
  }
  copyInto(a.faceOffsets, s.faceOffsets);
  copyInto(a.faceKinds, s.faceKinds);
  copyInto(a.cornerVerts, s.cornerVerts);
  if (a.cornerUvs != nullptr) {
    for (std::size_t c = 0; c < s.cornerUvs.size(); ++c) {
      a.cornerUvs[2 * c] = s.cornerUvs[c][0];
      a.cornerUvs[2 * c + 1] = s.cornerUvs[c][1];
    }
  }
  copyInto(a.roots, s.roots);
  copyInto(a.tips, s.tips);
  copyInto(a.firstRow, s.firstRow);
  copyInto(a.secondRow, s.secondRow);
  // Strips can be taken once: another take is refused until the next build, even if every array
  // was null this time.
  strips_.reset();
  return nullptr;
}

bool PlainInputs::release() {
  // The offsets hold a single 0 when there are no hairs, so more than one entry means hairs were
  // set, even hairs without points, as with offsets 0, 0.
  const bool held = scalp_ || !hairPoints_.empty() || hairOffsets_.size() > 1 || anySetting_ || strips_;
  scalp_.reset();
  hairPoints_.clear();
  // Back to the single 0 of a new object, which stands for no hairs, rather than to an empty list.
  hairOffsets_.assign(1, 0);
  settings_ = {};
  anySetting_ = false;
  strips_.reset();
  state_.reset();
  return held;
}

}  // namespace sl::hair
