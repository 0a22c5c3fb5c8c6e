// Particle hair: hair keys, child path caches and particle edit data; the
// add-on's settings a strip build reads.
#include "support/host_builders.h"

namespace sl::hostbuild {

// The name's prefix picks the type: "fp" makes a float property, anything else an integer one,
// whose value loses its fraction. The returned map leads from each name to its property, so a
// caller can change a value later. A name given twice adds two members to the group, and the map
// keeps the second.
SettingProps addSettings(const IdProps& group, const SettingValues& values) {
  SettingProps props;
  for (const auto& [name, value] : values) {
    props[std::u8string(name)] = name.starts_with(u8"fp") ? group.addFloat(name, static_cast<float>(value))
                                                           : group.addInt(name, static_cast<std::int32_t>(value));
  }
  return props;
}

// Starts from a full set of defaults and replaces only the values named in overrides, so a caller
// lists just what its case changes. The order of the defaults is kept.
SettingValues stripBuildSettings(const SettingValues& overrides) {
  SettingValues values = {
      {u8"bp毛发数变了", 1}, {u8"bp面点数变了", 1}, {u8"bp毛seg数变了", 0}, {u8"bptwisted", 0},
      {u8"bp更新权", 0}, {u8"bp更新mat", 0}, {u8"bpUV变了", 1}, {u8"bp换了头皮", 1}, {u8"bp不同激活毛发", 1},
      {u8"bp要子级", 0}, {u8"ip毛发数", 0}, {u8"iip毛点数Now", 5}, {u8"iip毛点数Max", 5},
      {u8"bp分段数超过毛点", 0}, {u8"iip分段数增加", 0}, {u8"iip栋数", 1}, {u8"ip减栋数", 0},
      {u8"bp夹角精减", 0}, {u8"ip夹角精减fac", 170}, {u8"iip曲点分段数", 4}, {u8"bp三角形", 0},
      {u8"bp删除相近毛", 0}, {u8"bp随机方向", 0}, {u8"bp平滑Λ", 0}, {u8"bp自动弓方向", 0},
      {u8"bp修正与隔点线Λ", 0}, {u8"fp节偏移", 1}, {u8"fp最长毛", 0}, {u8"fp删除距离fac", 0.01f},
      {u8"fp宽因子", 1}, {u8"fp自动宽因子", 0}, {u8"fp根宽", 0.4f}, {u8"fp中宽", 0.2f}, {u8"fp尾宽", 0.1f},
      {u8"fp宽指数", 0}, {u8"fp根延长", 0}, {u8"fp弓因子", 0}, {u8"fpUV缩放因子", 1}, {u8"fp扭曲距离阈值", 0}};
  for (const auto& [name, value] : overrides) {
    const auto it = std::ranges::find(values, name, &SettingValues::value_type::first);
    // An unknown name throws instead of being added, so a misspelt setting cannot pass unnoticed
    // while its default stays in force. If an override is given twice, the last one wins.
    if (it == values.end()) throw std::invalid_argument("not a strip build setting");
    it->second = value;
  }
  return values;
}
namespace F = host::fields;

namespace {

// The target must have room for three floats.
void writeVec3(const Vec3& v, float* to) { std::copy(v.begin(), v.end(), to); }

// Both coordinates of a key get the same point, so local and world positions of the hair coincide.
void writeHair(HostArena& arena, Ref<host::ParticleData> particle, const Strand& points) {
  const auto keys = arena.makeArray<host::HairKey>(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    writeVec3(points[k], keys.at(k).ptr(F::HairKey::co));
    writeVec3(points[k], keys.at(k).ptr(F::HairKey::world_co));
  }
  particle.set(F::ParticleData::hair, keys.addr());
  particle.set(F::ParticleData::totkey, static_cast<std::int32_t>(points.size()));
}

// A cached path is segments + 1 keys, each of which carries the segment count.
Ref<host::ParticleCacheKey> makePath(HostArena& arena, const Strand& points) {
  const auto keys = arena.makeArray<host::ParticleCacheKey>(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    writeVec3(points[k], keys.at(k).ptr(F::ParticleCacheKey::co));
    keys.at(k).set(F::ParticleCacheKey::segments, static_cast<std::int32_t>(points.size() - 1));
  }
  return keys;
}

}  // namespace

// The points are evenly spaced, both ends included.
Strand straightStrand(const Vec3& root, const Vec3& tip, int points) {
  if (points < 2) throw std::invalid_argument("a strand has a root and a tip");
  Strand strand;
  for (int i = 0; i < points; ++i) {
    // Five points give t = 0, 0.25, 0.5, 0.75 and 1. A single point would divide by zero, which
    // the check above rules out.
    const float t = static_cast<float>(i) / static_cast<float>(points - 1);
    strand.push_back({root[0] + (tip[0] - root[0]) * t, root[1] + (tip[1] - root[1]) * t,
                      root[2] + (tip[2] - root[2]) * t});
  }
  return strand;
}

Ref<host::ParticleSystem> makeHairSystem(HostArena& arena, const std::vector<Strand>& hairs) {
  const auto system = arena.make<host::ParticleSystem>();
  // The settings block is needed even though nothing is set in it here: addChildPaths writes the
  // child type through this pointer.
  system.set(F::ParticleSystem::part, makeDataBlock<host::ParticleSettings>(arena, u8"ParticleSettings").addr());
  const auto particles = arena.makeArray<host::ParticleData>(hairs.size());
  for (std::size_t i = 0; i < hairs.size(); ++i) {
    // An empty strand still takes up a particle, so indices match those of hairs, but its hair and
    // totkey are left as the arena made them.
    if (!hairs[i].empty()) writeHair(arena, particles.at(i), hairs[i]);
  }
  system.set(F::ParticleSystem::particles, particles.addr());
  system.set(F::ParticleSystem::totpart, static_cast<std::int32_t>(hairs.size()));
  return system;
}

// Call it on a system that already has its settings block, as makeHairSystem gives it. A second
// call replaces the paths of the first.
void addChildPaths(HostArena& arena, Ref<host::ParticleSystem> system, const std::vector<Strand>& paths,
                   std::int16_t childtype) {
  // The cache is an array of addresses, one for each path, and not one run of keys; paths may
  // therefore differ in length.
  addr_t* cache = arena.makeValues<addr_t>(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) cache[i] = makePath(arena, paths[i]).addr();
  system.set(F::ParticleSystem::childcache, reinterpret_cast<addr_t>(cache));
  system.set(F::ParticleSystem::totchild, static_cast<std::int32_t>(paths.size()));
  system.set(F::ParticleSystem::totchildcache, static_cast<std::int32_t>(paths.size()));
  // The child type belongs to the shared settings block, not to the system record.
  Ref<host::ParticleSettings>(system.get(F::ParticleSystem::part)).set(F::ParticleSettings::childtype, childtype);
}

// Sizes the edit data from what the system holds at this moment, so the hairs must be in place
// first; later changes to them are not followed.
Ref<host::PTCacheEdit> addParticleEdit(HostArena& arena, Ref<host::ParticleSystem> system) {
  const auto totpart = static_cast<std::size_t>(system.get(F::ParticleSystem::totpart));
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  const auto points = arena.makeArray<host::PTCacheEditPoint>(totpart);
  for (std::size_t i = 0; i < totpart; ++i) {
    // Point i belongs to particle i and gets as many edit keys as that hair has keys. The keys
    // themselves are not filled in.
    const auto totkey = static_cast<std::size_t>(particles.at(i).get(F::ParticleData::totkey));
    points.at(i).set(F::PTCacheEditPoint::keys, arena.makeArray<host::PTCacheEditKey>(totkey).addr());
  }
  const auto edit = arena.make<host::PTCacheEdit>();
  edit.set(F::PTCacheEdit::points, points.addr());
  system.set(F::ParticleSystem::edit, edit.addr());
  return edit;
}

}  // namespace sl::hostbuild
