#include "tools/sample/hair_sample.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace sl::sample {
namespace {

using hostbuild::Strand;
using hostbuild::Vec3;
namespace F = host::fields;

constexpr float kScalpRadius = 1.0f;
constexpr float kPi = std::numbers::pi_v<float>;
// A fifth of the hairs grow in the system of closed strips.
constexpr int kClosedShare = 5;
constexpr std::u8string_view kColumnGroup = u8"strip_columns";
// The point budget "iip毛点数Now" over the keys of a hair.
constexpr int kPointsAboveKeys = 4;

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 operator*(const Vec3& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
float length(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec3 normalised(const Vec3& a) { return a * (1.0f / length(a)); }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// splitmix64: small, fast and the same on every platform, unlike the
// standard distributions.
class SampleRandom {
 public:
  explicit SampleRandom(std::uint64_t seed) : state_(seed) {}

  float between(float lo, float hi) {
    const auto unit = static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * unit;
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

Vec3 onSphere(float elevation, float azimuth) {
  const float rim = std::cos(elevation);
  return {rim * std::cos(azimuth) * kScalpRadius, rim * std::sin(azimuth) * kScalpRadius,
          std::sin(elevation) * kScalpRadius};
}

// Vertex rings from the rim (z = 0) upwards, then the pole as the last
// vertex; quads face outwards and a fan of triangles closes the top.
hostbuild::MeshShape halfSphere(int rings, int segments) {
  hostbuild::MeshShape shape;
  for (int r = 0; r < rings; ++r) {
    const float elevation = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s < segments; ++s) {
      shape.positions.push_back(onSphere(elevation, 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments)));
    }
  }
  shape.positions.push_back({0.0f, 0.0f, kScalpRadius});
  const auto index = [&](int r, int s) { return static_cast<std::uint32_t>(r * segments + s % segments); };
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s)
      shape.faces.push_back({index(r, s), index(r, s + 1), index(r + 1, s + 1), index(r + 1, s)});
  }
  const auto pole = static_cast<std::uint32_t>(rings * segments);
  for (int s = 0; s < segments; ++s) shape.faces.push_back({index(rings - 1, s), index(rings - 1, s + 1), pole});
  return shape;
}

// The column weight bands the scalp in four quarters around the vertical
// axis, one weight band per strip kind.
float columnWeight(const Vec3& p) {
  constexpr float kBands[4] = {0.2f, 0.45f, 0.7f, 1.0f};
  const float azimuth = std::atan2(p[1], p[0]) + kPi;
  const int quarter = std::clamp(static_cast<int>(azimuth / (0.5f * kPi)), 0, 3);
  return kBands[quarter];
}

std::vector<hostbuild::VertexWeight> columnWeights(const hostbuild::MeshShape& scalp) {
  std::vector<hostbuild::VertexWeight> weights;
  for (std::size_t v = 0; v < scalp.positions.size(); ++v) {
    weights.push_back({static_cast<std::uint32_t>(v), columnWeight(scalp.positions[v])});
  }
  return weights;
}

// One hair from a random root on the scalp: along the scalp normal, bent by
// gravity and combed back, kept off the scalp, with a curl that grows
// towards the tip.
Strand growHair(SampleRandom& random, int keys) {
  const float z = random.between(0.2f, 0.97f);
  const Vec3 normal = onSphere(std::asin(z), random.between(0.0f, 2.0f * kPi)) * (1.0f / kScalpRadius);
  const float hairLength = random.between(0.45f, 0.85f) * kScalpRadius;
  const float curl = random.between(0.01f, 0.03f) * kScalpRadius;
  const float turns = random.between(1.0f, 2.5f);
  const float phase = random.between(0.0f, 2.0f * kPi);
  const Vec3 across = normalised(cross(normal, std::abs(normal[2]) < 0.99f ? Vec3{0, 0, 1} : Vec3{1, 0, 0}));
  const Vec3 along = cross(normal, across);
  const Vec3 pull{0.0f, -0.1f, -0.3f};
  const float step = hairLength / static_cast<float>(keys - 1);

  Strand strand{normal * kScalpRadius};
  Vec3 p = strand.front();
  Vec3 direction = normal;
  for (int k = 1; k < keys; ++k) {
    direction = normalised(direction + pull);
    p = p + direction * step;
    if (length(p) < 1.02f * kScalpRadius) p = normalised(p) * (1.02f * kScalpRadius);
    const float t = static_cast<float>(k) / static_cast<float>(keys - 1);
    const float angle = phase + 2.0f * kPi * turns * t;
    strand.push_back(p + (across * std::cos(angle) + along * std::sin(angle)) * (curl * t));
  }
  return strand;
}

std::vector<Strand> growHairs(int count, int keys, std::uint64_t seed) {
  SampleRandom random(seed);
  std::vector<Strand> hairs;
  for (int i = 0; i < count; ++i) hairs.push_back(growHair(random, keys));
  return hairs;
}

// The nine change flags in binding order, and whether a full rebuild of the
// strips raises each: a twist or a new material is no part of it.
struct ChangeFlag {
  std::u8string_view name;
  bool raisedByRebuild;
};
constexpr ChangeFlag kChangeFlags[] = {{u8"bp毛发数变了", true}, {u8"bp面点数变了", true}, {u8"bp毛seg数变了", true},
                                       {u8"bptwisted", false},   {u8"bp更新权", true},     {u8"bp更新mat", false},
                                       {u8"bpUV变了", true},     {u8"bp换了头皮", true},   {u8"bp不同激活毛发", true}};

std::u8string u8(const std::string& text) { return {text.begin(), text.end()}; }

// Every setting that the counting and the strip build read, with the
// sample's values, in the order the add-on's property group holds them.
SettingList sampleSettings(std::int32_t hairs, bool closed, int keys) {
  SettingList values;
  for (const ChangeFlag& flag : kChangeFlags) values.emplace_back(flag.name, std::int32_t{0});
  const auto flag = [&](std::u8string_view name, bool on) { values.emplace_back(name, std::int32_t{on ? 1 : 0}); };
  const auto integer = [&](std::u8string_view name, int value) { values.emplace_back(name, std::int32_t{value}); };
  const auto real = [&](std::u8string_view name, float value) { values.emplace_back(name, value); };
  flag(u8"bp要子级", false);
  flag(u8"bp分段数超过毛点", false);
  flag(u8"bp三角形", closed);
  flag(u8"bp夹角精减", false);
  // Close hairs are left out only by a build whose hair count changed; the
  // position update that follows would bring them back and no longer match
  // the strip mesh, so the sample keeps them all.
  flag(u8"bp删除相近毛", false);
  flag(u8"bp随机方向", false);
  flag(u8"bp自动弓方向", false);
  flag(u8"bp平滑Λ", true);
  flag(u8"bp修正与隔点线Λ", false);

  integer(u8"ip毛发数", hairs);
  integer(u8"ip夹角精减fac", 170);
  integer(u8"ip减栋数", 0);
  // A budget above the key count makes the counting fit curves through the keys.
  integer(u8"iip毛点数Now", keys + kPointsAboveKeys);
  integer(u8"iip曲点分段数", 4);
  integer(u8"iip分段数增加", 0);
  integer(u8"iip栋数", 2);
  integer(u8"iip毛点数Max", keys);

  real(u8"fp最长毛", 0.0f);
  real(u8"fp节偏移", 1.0f);
  real(u8"fp删除距离fac", 0.02f * kScalpRadius);
  real(u8"fpUV缩放因子", 1.0f);
  real(u8"fp宽因子", kStripWidthFactor);
  real(u8"fp自动宽因子", 0.3f);
  real(u8"fp根宽", 0.012f * kScalpRadius);
  real(u8"fp中宽", 0.018f * kScalpRadius);
  real(u8"fp尾宽", 0.004f * kScalpRadius);
  real(u8"fp宽指数", 1.0f);
  real(u8"fp根延长", 0.01f * kScalpRadius);
  real(u8"fp弓因子", 0.35f);
  real(u8"fp扭曲距离阈值", 0.1f);
  return values;
}

void applySettings(SettingList& values, const SettingList& settings) {
  for (const auto& [name, value] : settings) {
    const auto same = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
    if (same != values.end()) {
      same->second = value;
    } else {
      values.emplace_back(name, value);
    }
  }
}

Ref<host::IDProperty> addSetting(const hostbuild::IdProps& group, const std::u8string& name, const SettingValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return group.addInt(name, *i);
  if (const auto* f = std::get_if<float>(&value)) return group.addFloat(name, *f);
  return group.addString(name, std::get<std::u8string>(value));
}

// The settings group on the strip object, the settings holder, with the
// properties the request writes between calls kept at hand.
void addSettings(hostbuild::HostArena& arena, HairSystemSample& strips, const SettingList& values) {
  const hostbuild::IdProps group = hostbuild::IdProps(arena, strips.strips).addGroup(u8"pp毛发o");
  std::map<std::u8string_view, Ref<host::IDProperty>> added;
  for (const auto& [name, value] : values) added[name] = addSetting(group, name, value);
  for (const ChangeFlag& flag : kChangeFlags) strips.changeFlags.push_back(added.at(flag.name));
  strips.maxPoints = added.at(u8"iip毛点数Max");
  strips.widthFactor = added.at(u8"fp宽因子");
}

}  // namespace

hostbuild::MeshShape sampleScalp(const SampleSize& size) { return halfSphere(size.rings, size.segments); }

std::vector<ScalpGroup> sampleScalpGroups(const hostbuild::MeshShape& scalp) {
  return {{std::u8string(kColumnGroup), columnWeights(scalp)}};
}

std::vector<SampleSystem> sampleSystems(const SampleSize& size) {
  const int closedHairs = size.hairs / kClosedShare;
  return {{"strands_open", false, growHairs(size.hairs - closedHairs, size.keys, 0x5EED0001u)},
          {"strands_closed", true, growHairs(closedHairs, size.keys, 0x5EED0002u)}};
}

HairScene::HairScene(const hostbuild::MeshShape& scalp, const std::vector<ScalpGroup>& groups)
    : scalp_(hostbuild::makeMeshObject(arena_, u8"Scalp", scalp)),
      scalpFaces_(static_cast<std::int32_t>(scalp.faces.size())) {
  for (const ScalpGroup& group : groups) hostbuild::addVertexGroup(arena_, scalp_, group.name, group.members);
}

HairSystemSample& HairScene::addSystem(std::string name, bool closed, const std::vector<hostbuild::Strand>& hairs,
                                       int keys, const SettingList& settings) {
  HairSystemSample& strips = systems_.emplace_back();
  strips.name = std::move(name);
  strips.closed = closed;
  strips.hairs = static_cast<std::int32_t>(hairs.size());
  strips.system = hostbuild::makeHairSystem(arena_, hairs);
  strips.strips = hostbuild::makeMeshObject(arena_, u8(strips.name), {});
  addSettings(arena_, strips, systemSettings(strips.hairs, closed, keys, settings));
  return strips;
}

SampleSize SampleSize::scaled(double factor) {
  const SampleSize base;
  const double side = std::sqrt(factor);
  return {static_cast<int>(std::lround(base.hairs * factor)), base.keys,
          static_cast<int>(std::lround(base.rings * side)), static_cast<int>(std::lround(base.segments * side))};
}

SampleSize SampleSize::of(int hairs, int keys, int faces) {
  const SampleSize base;
  const double ringsPerSegment = static_cast<double>(base.rings) / base.segments;
  const int rings = std::max(2, static_cast<int>(std::lround(std::sqrt(faces * ringsPerSegment))));
  const int segments = std::max(3, static_cast<int>(std::lround(static_cast<double>(faces) / rings)));
  return {hairs, keys, rings, segments};
}

HairSample::HairSample(const SampleSize& size, const SettingList& settings)
    : HairSample(size, sampleScalp(size), settings) {}

HairSample::HairSample(const SampleSize& size, const hostbuild::MeshShape& scalp, const SettingList& settings)
    : HairScene(scalp, sampleScalpGroups(scalp)) {
  // Only the column count is weighted: without the segment, material and
  // removal groups ("sp权seg", "sp权mat", "sp权remove") those read as none.
  SettingList chosen{{u8"sp权栋", std::u8string(kColumnGroup)}};
  chosen.insert(chosen.end(), settings.begin(), settings.end());
  for (const SampleSystem& s : sampleSystems(size)) addSystem(s.name, s.closed, s.hairs, size.keys, chosen);
}

std::int32_t HairScene::hairCount() const {
  std::int32_t total = 0;
  for (const HairSystemSample& s : systems_) total += s.hairs;
  return total;
}

Ref<host::Mesh> HairScene::sizeStripMesh(const HairSystemSample& strips, const MeshCounts& counts) {
  const Ref<host::Mesh> current(strips.strips.get(F::Object::data));
  if (countsOf(current) == counts && sl::hostbuild::meshArray(current, sl::hostbuild::MeshArray::uvs) != 0) return current;
  const Ref<host::Mesh> mesh = hostbuild::makeSizedMesh(arena_, counts.vertices, counts.edges, counts.loops,
                                                        counts.polygons, true, u8(strips.name));
  strips.strips.set(F::Object::data, mesh.addr());
  return mesh;
}

MeshCounts countsOf(Ref<host::Mesh> mesh) {
  return {mesh.get(F::Mesh::totvert), mesh.get(F::Mesh::totedge), mesh.get(F::Mesh::totloop),
          mesh.get(F::Mesh::totpoly)};
}

SettingList systemSettings(std::int32_t hairs, bool closed, int keys, const SettingList& settings) {
  SettingList values = sampleSettings(hairs, closed, keys);
  applySettings(values, settings);
  return values;
}

void raiseRebuildFlags(SettingList& settings) {
  for (const ChangeFlag& flag : kChangeFlags) {
    const std::int32_t value = flag.raisedByRebuild ? 1 : 0;
    const auto same = std::find_if(settings.begin(), settings.end(), [&](const auto& v) { return v.first == flag.name; });
    if (same != settings.end()) {
      same->second = value;
    } else {
      settings.emplace_back(flag.name, value);
    }
  }
}

void setChangeFlags(const HairSystemSample& strips, bool rebuild) {
  for (std::size_t i = 0; i < strips.changeFlags.size(); ++i) {
    setInt(strips.changeFlags[i], rebuild && kChangeFlags[i].raisedByRebuild ? 1 : 0);
  }
}

void setInt(Ref<host::IDProperty> setting, std::int32_t value) { setting.set(F::IDProperty::data_val, value); }

void setFloat(Ref<host::IDProperty> setting, float value) {
  setting.set(F::IDProperty::data_val, std::bit_cast<std::int32_t>(value));
}

}  // namespace sl::sample
