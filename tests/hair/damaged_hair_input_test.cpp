// The strip build fed with damaged input: a hair count beyond the system's
// hairs, float settings that are not finite, and hair keys that are not
// finite. Each is reported, read as its neutral value or left out, and the
// built geometry stays finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "runtime/settings.h"
#include "support/host_builders.h"
#include "tests/hair/strip_request.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {
using namespace hostbuild;
namespace F = host::fields;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Hairs lying on a flat scalp along +x, 1 apart.
Strand lyingHair(float y, int points) { return straightStrand({0.5f, y, 0.1f}, {2.5f, y, 0.1f}, points); }

bool allFinite(const std::vector<float3>& points) { return std::ranges::all_of(points, isFinite); }

// Every float away from its neutral value, so that reading the neutral one
// shows in the geometry.
class DamagedInput : public StripRequest {
 protected:
  DamagedInput()
      : StripRequest({{u8"iip栋数", 2}, {u8"bp删除相近毛", 1}, {u8"fp节偏移", 0.6f}, {u8"fp宽因子", 2},
                      {u8"fp自动宽因子", 0.5f}, {u8"fp根延长", 0.3f}, {u8"fp弓因子", 0.5f}, {u8"fpUV缩放因子", 2},
                      {u8"fp扭曲距离阈值", 0.5f}}) {}

  // The build, with index arrays sized for the hairs the system holds.
  std::vector<std::int32_t> build() {
    const auto slots = static_cast<std::size_t>(5 * (system.get(F::ParticleSystem::totpart) +
                                                      system.get(F::ParticleSystem::totchild)));
    std::vector<std::int32_t> roots(slots, -7), tips(slots), first(slots), second(slots);
    std::int32_t* rows[2] = {first.data(), second.data()};
    std::int32_t vertices = 0, edges = 0, loops = 0, polygons = 0;
    ΔΔ毛发构建点面4(scalp.addr(), strip.addr(), system.addr(), 0, 0, 0, roots.data(), tips.data(), rows, &vertices,
                  &edges, &loops, &polygons);
    return roots;
  }

  // Everything the build leaves in its buffers that a setting can change.
  struct Built {
    std::vector<float3> vertices;
    std::vector<float> uvs;
  };
  Built built() const {
    Built b{hairStateG.geometryG.vertices, {}};
    for (const auto& quad : hairStateG.uvListG) {
      for (const UvCorner& c : quad) b.uvs.insert(b.uvs.end(), {c.u, c.v});
    }
    return b;
  }

  Built prepareAndBuild() {
    prepare();
    build();
    return built();
  }
};

TEST_F(DamagedInput, AHairCountAboveTheSystemsHairsBuildsTheHairsItHas) {
  grow({lyingHair(1.5f, 5), lyingHair(3.5f, 5)});
  test::Capture cap;
  const Built expected = prepareAndBuild();
  flag(u"ip毛发数") = std::numeric_limits<int>::max();
  cap.clear();
  const Built b = prepareAndBuild();
  EXPECT_NE(cap.console().find("★ip毛发数 ＞ psys毛数 :ip毛发数= 2147483647, psys毛数= 2\n"), std::string::npos)
      << cap.console();
  EXPECT_EQ(b.vertices, expected.vertices);
  EXPECT_EQ(hairStateG.hairPolygonsG.size(), 2u);
  EXPECT_EQ(hairStateG.materialIndexG.size(), 2u);
  EXPECT_EQ(hairStateG.removedHairMapG.current()->size(), 2);
  EXPECT_EQ(hairStateG.V毛序V检测ξ面lastMapG.current()->size(), 2u);
  EXPECT_EQ(hairStateG.faceNormalMapG.current()->size(), 2u);
}

// Finite hair keys so far apart that the positions overflow (the settings
// keep their ranges): neither the poured mesh nor the in-place update ever
// receives a non-finite vertex.
TEST_F(DamagedInput, PositionsThatOverflowNeverReachTheHostMesh) {
  grow({{{-3e38f, 1.5f, 0.1f}, {0, 1.5f, 0.1f}, {3e38f, 1.5f, 0.1f}}, lyingHair(3.5f, 5)});
  test::Capture cap;
  prepareAndBuild();
  const auto& vertices = hairStateG.geometryG.vertices;
  ASSERT_FALSE(allFinite(vertices)) << "the settings no longer overflow; pick larger ones";
  const std::int32_t n = static_cast<std::int32_t>(vertices.size());
  const std::int32_t corners = static_cast<std::int32_t>(hairStateG.geometryG.polygons.items().size());
  const Ref<host::Mesh> target =
      makeSizedMesh(arena, n, static_cast<std::int32_t>(hairStateG.geometryG.edges.size()), corners,
                    static_cast<std::int32_t>(hairStateG.geometryG.polygons.size()), true);
  cap.clear();
  Δ应用点线面(0, target.addr());
  EXPECT_EQ(cap.boxes().size(), 1u);
  for (std::int32_t v = 0; v < n; ++v) EXPECT_EQ(vertexPosition(target, v)[0], 0.0f) << v;

  // The second call takes the position-only path into the strip's own mesh.
  const Ref<host::Mesh> stripMesh = makeSizedMesh(arena, n, 0, 0, 0, false);
  strip.set(F::Object::data, stripMesh.addr());
  flag(u"bp面点数变了") = 0;
  flag(u"bpUV变了") = 0;
  cap.clear();
  build();
  EXPECT_NE(cap.console().find("非有限 (NaN/inf), 不写 Strips"), std::string::npos) << cap.console();
  for (std::int32_t v = 0; v < n; ++v) EXPECT_EQ(vertexPosition(stripMesh, v)[0], 0.0f) << v;
}

struct SettingCase {
  const char16_t* name;
  const char* consoleName;
  float neutral;
  float value;
  friend void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.consoleName << " = " << c.value; }
};

class NonFiniteSetting : public DamagedInput, public testing::WithParamInterface<SettingCase> {};

// A NaN or infinite float setting is reported and the build goes on as with
// the setting's neutral value.
TEST_P(NonFiniteSetting, IsReportedAndReadAsItsNeutralValue) {
  const SettingCase c = GetParam();
  grow({lyingHair(1.5f, 5), lyingHair(1.5f, 5), lyingHair(3.5f, 5), lyingHair(5.0f, 5)});
  test::Capture cap;
  real(c.name) = c.neutral;
  const Built expected = prepareAndBuild();
  real(c.name) = c.value;
  cap.clear();
  const Built b = prepareAndBuild();
  const std::string line = std::string("★") + c.consoleName + " 二二 " +
                           (std::isnan(c.value) ? "NaN" : c.value > 0 ? "+inf" : "-inf") + " 非有限, 按 ";
  EXPECT_NE(cap.console().find(line), std::string::npos) << cap.console();
  EXPECT_TRUE(allFinite(b.vertices));
  EXPECT_EQ(b.vertices, expected.vertices);
  EXPECT_EQ(b.uvs, expected.uvs);
}

std::vector<SettingCase> settingCases() {
  const SettingCase neutrals[] = {
      {u"fp宽因子", "fp宽因子", 1, 0},     {u"fp根宽", "fp根宽", 0, 0},           {u"fp中宽", "fp中宽", 0, 0},
      {u"fp尾宽", "fp尾宽", 0, 0},         {u"fp宽指数", "fp宽指数", 1, 0},       {u"fp弓因子", "fp弓因子", 0, 0},
      {u"fp根延长", "fp根延长", 0, 0},     {u"fpUV缩放因子", "fpUV缩放因子", 1, 0}, {u"fp自动宽因子", "fp自动宽因子", 0, 0},
      {u"fp删除距离fac", "fp删除距离fac", 0, 0}, {u"fp节偏移", "fp节偏移", 1, 0}, {u"fp扭曲距离阈值", "fp扭曲距离阈值", 0, 0}};
  std::vector<SettingCase> cases;
  for (SettingCase c : neutrals) {
    for (const float value : {kNaN, kInf, -kInf}) {
      c.value = value;
      cases.push_back(c);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Settings, NonFiniteSetting, testing::ValuesIn(settingCases()));

// "fp最长毛" is measured by the strand table: a damaged value is replaced
// there, and the build, which reads it after, takes the measured length.
TEST_F(DamagedInput, ANonFiniteLongestLengthIsMeasuredAgain) {
  grow({lyingHair(1.5f, 5), lyingHair(1.5f, 5), lyingHair(3.5f, 5)});
  test::Capture cap;
  const Built expected = prepareAndBuild();
  real(u"fp最长毛") = kNaN;
  prepare();
  EXPECT_FLOAT_EQ(real(u"fp最长毛"), 2.0f);
  real(u"fp最长毛") = kInf;
  cap.clear();
  build();
  EXPECT_NE(cap.console().find("★fp最长毛 二二 +inf 非有限, 按 2 算\n"), std::string::npos) << cap.console();
  EXPECT_EQ(built().vertices, expected.vertices);
}

struct KeyCase {
  bool child;
  float value;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << (c.child ? "child path " : "hair key ") << c.value; }
};

class NonFiniteKey : public DamagedInput, public testing::WithParamInterface<KeyCase> {};

// A hair with a key that is not finite is reported and left out as a
// removed hair is: the hairs around it build as they would without it.
TEST_P(NonFiniteKey, LeavesItsHairOut) {
  const KeyCase c = GetParam();
  Strand damaged = lyingHair(2.5f, 5);
  damaged[2][1] = c.value;
  const std::vector<Strand> hairs{lyingHair(1.5f, 5), damaged, lyingHair(4.5f, 5)};
  const std::vector<Strand> sound{lyingHair(1.5f, 5), lyingHair(4.5f, 5)};
  test::Capture cap;
  flag(u"bp删除相近毛") = 0;
  const auto grown = [&](const std::vector<Strand>& strands) {
    if (!c.child) return grow(strands);
    grow({lyingHair(0.5f, 3)});
    addChildPaths(arena, system, strands);
    flag(u"bp要子级") = 1;
    flag(u"ip毛发数") = static_cast<std::int32_t>(strands.size());
  };
  grown(sound);
  const Built expected = prepareAndBuild();

  grown(hairs);
  cap.clear();
  prepare();
  const std::vector<std::int32_t> roots = build();
  EXPECT_NE(cap.console().find("★1 根毛有非有限点 (NaN/inf), 不用; 第一根 ξ= 1\n"), std::string::npos)
      << cap.console();
  EXPECT_TRUE(std::isfinite(real(u"fp最长毛")));
  const 卍头发& record = *hairStateG.hairMapG.current();
  EXPECT_EQ((c.child ? record.children : record.parents)[1].pointCount, 0);
  EXPECT_TRUE((*hairStateG.strandPointMapG.current())[1].empty());
  EXPECT_EQ((*hairStateG.removedHairMapG.current())[1], 1);
  EXPECT_TRUE(hairStateG.hairPolygonsG[1].empty());
  EXPECT_EQ(built().vertices, expected.vertices);
  EXPECT_EQ(roots[3], 5 * 3);  // the third hair's root row follows the first hair
}

INSTANTIATE_TEST_SUITE_P(Keys, NonFiniteKey,
                         testing::Values(KeyCase{false, kNaN}, KeyCase{false, kInf}, KeyCase{false, -kInf},
                                         KeyCase{true, kNaN}, KeyCase{true, kInf}));

}  // namespace
}  // namespace sl::hair
