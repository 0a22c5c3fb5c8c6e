// The hair that the demo and the benchmarks turn into strips: a half-sphere
// scalp with a column-weight vertex group, and two hair systems grown on it,
// each with the strip object that carries its settings group "pp毛发o" as the
// add-on sets it up. One system makes open strips, the other closed ones.
// Everything is drawn from a fixed seed, so every run builds the same records.
#pragma once

#include <cstdint>
#include <string>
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

class HairSample {
 public:
  explicit HairSample(const SampleSize& size);
  HairSample(const HairSample&) = delete;
  HairSample& operator=(const HairSample&) = delete;

  Ref<host::Object> scalp() const { return scalp_; }
  std::int32_t scalpFaces() const { return scalpFaces_; }
  std::int32_t hairCount() const;
  std::vector<HairSystemSample>& systems() { return systems_; }

  // The add-on's side of a full build: the strip object's mesh, made to the
  // counts with a UV layer. A mesh already of those counts is kept.
  Ref<host::Mesh> sizeStripMesh(const HairSystemSample& strips, const MeshCounts& counts);

 private:
  hostbuild::HostArena arena_;
  Ref<host::Object> scalp_;
  std::int32_t scalpFaces_ = 0;
  std::vector<HairSystemSample> systems_;
};

MeshCounts countsOf(Ref<host::Mesh> mesh);

// Raises the change flags of a full rebuild of the strips, or clears all nine.
void setChangeFlags(const HairSystemSample& strips, bool rebuild);

void setInt(Ref<host::IDProperty> setting, std::int32_t value);
void setFloat(Ref<host::IDProperty> setting, float value);

}  // namespace sl::sample
