// The hair that the demo and the benchmarks turn into strips: a half-sphere
// scalp with a column-weight vertex group, and two hair systems grown on it,
// each with the strip object that carries its settings group "pp毛发o" as the
// add-on sets it up. One system makes open strips, the other closed ones.
// Everything is drawn from a fixed seed, so every run builds the same records.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "support/host_builders.h"

namespace sl::sample {

namespace host = ::sl::host;
using host::Ref;

// How big the sample is: the hairs of both systems together, the keys of
// each hair, and the scalp's quad rings from the rim to the pole and faces
// around it (rings x segments faces, the pole's fan among them).
struct SampleSize {
  int hairs = 3000;
  int keys = 12;
  int rings = 32;
  int segments = 96;

  // factor times the hairs and about factor times the scalp faces.
  static SampleSize scaled(double factor);
  // About the given number of scalp faces, three times as many around the
  // scalp as from rim to pole, like the bundled sample.
  static SampleSize of(int hairs, int keys, int faces);
  int faces() const { return rings * segments; }
};

// What a strip build returns and the strip object's mesh is sized to.
struct MeshCounts {
  std::int32_t vertices = 0;
  std::int32_t edges = 0;
  std::int32_t loops = 0;
  std::int32_t polygons = 0;
  friend bool operator==(const MeshCounts&, const MeshCounts&) = default;
};

// "fp宽因子" of the sample's strips.
inline constexpr float kStripWidthFactor = 1.0f;

// One hair system, its strip object and the settings the add-on writes
// between calls.
struct HairSystemSample {
  std::string name;
  bool closed = false;
  std::int32_t hairs = 0;
  Ref<host::ParticleSystem> system;
  Ref<host::Object> strips;
  // The nine change flags, in the order the library binds them.
  std::vector<Ref<host::IDProperty>> changeFlags;
  // "iip毛点数Max", where the add-on keeps the answer of the point count query.
  Ref<host::IDProperty> maxPoints;
  // "fp宽因子", the width of every strip.
  Ref<host::IDProperty> widthFactor;
};

// A member of "pp毛发o" given its value: an int or flag, a float, or a
// vertex-group name.
using SettingValue = std::variant<std::int32_t, float, std::u8string>;
using SettingList = std::vector<std::pair<std::u8string, SettingValue>>;

// A vertex group of the scalp with the weights of its member vertices.
struct ScalpGroup {
  std::u8string name;
  std::vector<hostbuild::VertexWeight> members;
};

// A scalp and the hair systems grown on it, as host records: the scalp mesh
// object with its vertex groups, and per system the particle system and the
// strip object that holds its settings.
class HairScene {
 public:
  HairScene(const hostbuild::MeshShape& scalp, const std::vector<ScalpGroup>& groups);
  HairScene(const HairScene&) = delete;
  HairScene& operator=(const HairScene&) = delete;

  // A system of the hairs (world space, roots first) with every setting a
  // strip build reads: the sample's values (no vertex groups), with
  // `settings` replacing those it names and adding the others. `keys` is the key count the point
  // budget starts from.
  HairSystemSample& addSystem(std::string name, bool closed, const std::vector<hostbuild::Strand>& hairs, int keys,
                              const SettingList& settings = {});

  Ref<host::Object> scalp() const { return scalp_; }
  std::int32_t scalpFaces() const { return scalpFaces_; }
  std::int32_t hairCount() const;
  std::deque<HairSystemSample>& systems() { return systems_; }

  // The add-on's side of a full build: the strip object's mesh, made to the
  // counts with a UV layer. A mesh already of those counts is kept.
  Ref<host::Mesh> sizeStripMesh(const HairSystemSample& strips, const MeshCounts& counts);

 private:
  hostbuild::HostArena arena_;
  Ref<host::Object> scalp_;
  std::int32_t scalpFaces_ = 0;
  // Stable addresses: callers keep references to the systems they added.
  std::deque<HairSystemSample> systems_;
};

// The bundled sample: a half-sphere scalp with a column-weight group and
// the two systems grown from fixed seeds.
class HairSample : public HairScene {
 public:
  // `settings` replace the sample's own in both systems (see addSystem).
  explicit HairSample(const SampleSize& size, const SettingList& settings = {});

 private:
  HairSample(const SampleSize& size, const hostbuild::MeshShape& scalp, const SettingList& settings);
};

// The sample's parts as plain data, before they become host records.
hostbuild::MeshShape sampleScalp(const SampleSize& size);
std::vector<ScalpGroup> sampleScalpGroups(const hostbuild::MeshShape& scalp);
struct SampleSystem {
  std::string name;
  bool closed;
  std::vector<hostbuild::Strand> hairs;
};
std::vector<SampleSystem> sampleSystems(const SampleSize& size);

MeshCounts countsOf(Ref<host::Mesh> mesh);

// Every setting of a system as addSystem gives it: the sample's values for
// that many hairs, open or closed strips and key count, with `settings`
// replacing those it names and adding the others.
SettingList systemSettings(std::int32_t hairs, bool closed, int keys, const SettingList& settings);
// Sets the change flags in settings as setChangeFlags sets them for a rebuild.
void raiseRebuildFlags(SettingList& settings);

// Raises the change flags of a full rebuild of the strips, or clears all nine.
void setChangeFlags(const HairSystemSample& strips, bool rebuild);

void setInt(Ref<host::IDProperty> setting, std::int32_t value);
void setFloat(Ref<host::IDProperty> setting, float value);

}  // namespace sl::sample
