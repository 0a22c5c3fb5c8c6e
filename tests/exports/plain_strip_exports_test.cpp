// The plain-array exports: a small scalp and hairs built into strips and
// taken into arrays of the reported sizes, and every kind of bad input
// refused with a report and 0, keeping what was held.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "tests/support/capture.h"

namespace {

using testing::HasSubstr;

// Setting names are UTF-8, whatever the compiler's narrow character set.
const char* utf8(const char8_t* name) { return reinterpret_cast<const char*>(name); }

// A 2 x 2 grid of unit quads in z = 0 and two straight hairs standing on it.
struct Scene {
  std::vector<float> positions;
  // The offsets start with 0 and gain the end of each face, so four quads give 0, 4, 8, 12, 16:
  // one entry more than there are faces.
  std::vector<std::int32_t> offsets{0}, corners;
  // Three points for each hair, rising from the centres of the first and the last quad, (0.5, 0.5)
  // and (1.5, 1.5).
  std::vector<float> points{0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f,
                            1.5f, 1.5f, 0.0f, 1.5f, 1.5f, 0.5f, 1.5f, 1.5f, 1.0f};
  std::vector<std::int32_t> hairOffsets{0, 3, 6};
  Scene() {
    // Nine vertices row by row, so the vertex at (x, y) has index y * 3 + x; the corners below
    // rely on this order.
    for (int y = 0; y <= 2; ++y) {
      for (int x = 0; x <= 2; ++x) positions.insert(positions.end(), {float(x), float(y), 0.0f});
    }
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        // Lower left vertex of the quad. For x = 1, y = 1 it is 4, and the face runs 4, 5, 8, 7,
        // counter-clockwise seen from above.
        const int v = y * 3 + x;
        corners.insert(corners.end(), {v, v + 1, v + 4, v + 3});
        offsets.push_back(static_cast<std::int32_t>(corners.size()));
      }
    }
  }
  std::int32_t vertices() const { return static_cast<std::int32_t>(positions.size() / 3); }
  // Hands over the scalp without a world matrix (the last argument is null) and gives the export's
  // result, 1 when it was taken.
  std::int32_t handScalp() const {
    return iΔ数组头皮(positions.data(), vertices(), offsets.data(), 4, corners.data(),
                     static_cast<std::int32_t>(corners.size()), nullptr);
  }
  std::int32_t handHair() const { return iΔ数组毛发(points.data(), 6, hairOffsets.data(), 2); }
};

// The exports keep the scalp, hairs, settings and strips between calls, outside the fixture. Both
// hooks release them, so each test starts with nothing held, which the refusals for a missing
// scalp or build depend on.
class PlainStripExports : public testing::Test {
 protected:
  void SetUp() override { bΔ数组放(); }
  void TearDown() override { bΔ数组放(); }
  sl::test::Capture cap;
  Scene scene;
};

TEST_F(PlainStripExports, BuildAndTakeTheStrips) {
  ASSERT_EQ(scene.handScalp(), 1);
  // One weight for each vertex, all 1, so a hair's column weight is 1 wherever it stands on the
  // scalp.
  const std::vector<float> weights(static_cast<std::size_t>(scene.vertices()), 1.0f);
  ASSERT_EQ(iΔ数组头皮组("columns", weights.data(), scene.vertices()), 1);
  ASSERT_EQ(scene.handHair(), 1);
  // The second argument of the setting call tells its kind: 0 for an int, 1 for a float, 2 for
  // text. Numbers of either kind travel as a double, and text goes in the last argument.
  for (const auto& [name, value] : std::vector<std::pair<const char8_t*, double>>{
           {u8"ip毛发数", 2}, {u8"iip毛点数Now", 4}, {u8"iip栋数", 2}, {u8"iip毛点数Max", 3}, {u8"iip曲点分段数", 4},
           {u8"ip减栋数", 0}}) {
    ASSERT_EQ(iΔ数组设置(utf8(name), 0, value, nullptr), 1);
  }
  ASSERT_EQ(iΔ数组设置(utf8(u8"fp根宽"), 1, 0.1, nullptr), 1);
  ASSERT_EQ(iΔ数组设置(utf8(u8"fp中宽"), 1, 0.1, nullptr), 1);
  ASSERT_EQ(iΔ数组设置(utf8(u8"fp尾宽"), 1, 0.05, nullptr), 1);
  // Names the group handed over above; this is what ties its weights to the column count of the
  // hairs.
  ASSERT_EQ(iΔ数组设置(utf8(u8"sp权栋"), 2, 0.0, "columns"), 1);
  // The build fills in the sizes for the take: vertices, edges, face corners, faces, and the
  // length shared by the root, tip and two row arrays.
  std::int32_t counts[5] = {};
  ASSERT_EQ(iΔ数组建条(0, counts), 1);
  ASSERT_GT(counts[0], 0);
  ASSERT_GT(counts[3], 0);
  // A vertex takes three floats, a corner two for its UV and an edge two indices. The face offsets
  // need one entry more than the faces, for the closing end.
  std::vector<float> positions(3 * static_cast<std::size_t>(counts[0])), uvs(2 * static_cast<std::size_t>(counts[2]));
  std::vector<std::int32_t> edges(2 * static_cast<std::size_t>(counts[1])), faceOffsets(counts[3] + 1), kinds(counts[3]),
      corners(counts[2]), roots(counts[4]), tips(counts[4]), firstRow(counts[4]), secondRow(counts[4]);

  // One vertex fewer than was built. The take must refuse sizes that differ from the held strips
  // and keep those strips, or the correct take that follows would fail.
  std::int32_t wrong[5] = {counts[0] - 1, counts[1], counts[2], counts[3], counts[4]};
  EXPECT_EQ(iΔ数组取条(wrong, positions.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr),
            0);
  EXPECT_EQ(iΔ数组取条(counts, positions.data(), edges.data(), faceOffsets.data(), kinds.data(), corners.data(),
                      uvs.data(), roots.data(), tips.data(), firstRow.data(), secondRow.data()),
            1);
  EXPECT_EQ(faceOffsets.front(), 0);
  // The last offset closes the last face, so it equals the corner count.
  EXPECT_EQ(faceOffsets.back(), counts[2]);
  for (const std::int32_t v : corners) EXPECT_TRUE(v >= 0 && v < counts[0]);
  // Both hairs weigh 1 in the column group: four columns, kind 4.
  for (const std::int32_t kind : kinds) EXPECT_EQ(kind, 4);
  EXPECT_EQ(roots.front(), 0);
  // The take dropped the strips.
  EXPECT_EQ(iΔ数组取条(counts, positions.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr),
            0);
  // The strips are gone, but the release still finds something held and gives 1; the second finds
  // nothing and gives 0.
  EXPECT_EQ(bΔ数组放(), 1);
  EXPECT_EQ(bΔ数组放(), 0);
}

// Finite inputs that carry a strip vertex past the float range: the build
// is refused, as a host mesh is never given such a vertex, and nothing is
// left to take.
TEST_F(PlainStripExports, StripsWithANonFiniteVertexAreRefused) {
  struct Case {
    const char* what;
    float scalpScale;  // of the scalp's world matrix
    float hairScale;   // of the hairs' points
  };
  // The factor 3e38 fits a float, whose largest value is about 3.4e38, but the scalp's vertices at
  // x = 2 scaled by it would reach 6e38.
  const Case cases[] = {{"scalp and hairs at the float range", 3e38f, 3e38f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bΔ数组放();
    // A scene of its own, since the points are scaled in place and the fixture's scene must keep
    // its values.
    Scene huge;
    for (float& p : huge.points) p *= c.hairScale;
    float matrix[16] = {};
    // A plain scale on the diagonal with no translation, so the matrix reads the same by rows or
    // by columns.
    matrix[0] = matrix[5] = matrix[10] = c.scalpScale;
    matrix[15] = 1.0f;
    ASSERT_EQ(iΔ数组头皮(huge.positions.data(), huge.vertices(), huge.offsets.data(), 4, huge.corners.data(),
                        static_cast<std::int32_t>(huge.corners.size()), matrix),
              1);
    ASSERT_EQ(huge.handHair(), 1);
    for (const auto& [name, value] : std::vector<std::pair<const char8_t*, double>>{
             {u8"ip毛发数", 2}, {u8"iip毛点数Now", 4}, {u8"iip栋数", 2}, {u8"iip毛点数Max", 3}}) {
      ASSERT_EQ(iΔ数组设置(utf8(name), 0, value, nullptr), 1);
    }
    // Drops the messages of the setup calls, so that a box seen below comes from the build.
    cap.clear();
    // Starts at ones, so the zeros expected afterwards show that the refused build cleared the
    // counts itself.
    std::int32_t counts[5] = {1, 1, 1, 1, 1};
    EXPECT_EQ(iΔ数组建条种(0, 1, counts), 0);
    EXPECT_EQ(std::vector<std::int32_t>(counts, counts + 5), std::vector<std::int32_t>(5, 0));
    EXPECT_FALSE(cap.boxes().empty());
    // The expectation above does not stop the test, so this guard keeps back() off an empty list.
    if (!cap.boxes().empty()) {
      EXPECT_THAT(cap.boxes().back().body, HasSubstr("not finite"));
    }
    // These are the zero counts the refused build gave, yet the take fails because no strips are
    // held. After a build that succeeds with no strips, the same counts are accepted.
    const std::int32_t none[5] = {};
    EXPECT_EQ(iΔ数组取条(none, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr),
              0);
  }
}

// A scalp without hairs builds no strips; their take into the caller's
// arrays copies nothing and succeeds.
TEST_F(PlainStripExports, NoStripsAreTakenAsNone) {
  ASSERT_EQ(scene.handScalp(), 1);
  std::int32_t counts[5] = {1, 1, 1, 1, 1};
  ASSERT_EQ(iΔ数组建条种(0, 1, counts), 1);
  EXPECT_EQ(std::vector<std::int32_t>(counts, counts + 5), std::vector<std::int32_t>(5, 0));
  float position = 7.0f;
  // Room for one offset is needed even without faces, since the offsets hold one entry more than
  // the faces.
  std::int32_t offset = 7;
  EXPECT_EQ(iΔ数组取条(counts, &position, nullptr, &offset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr),
            1);
  // The 7 put in beforehand is still there: with a vertex count of 0 no position is written.
  EXPECT_EQ(position, 7.0f);
}

TEST_F(PlainStripExports, BadInputIsReportedAndRefused) {
  const float weights[9] = {};
  // The second face would end at 3, before its start at 4.
  const std::int32_t badOffsets[3] = {0, 4, 3};
  // The scalp has nine vertices, so 8 is the last valid index and 9 is just past it.
  const std::int32_t outside[4] = {0, 1, 2, 9};
  const std::int32_t quad[2] = {0, 4};
  const std::string longName(64, 'x');
  struct Case {
    const char* what;
    // Run only in the loop below. The lambdas capture by reference, so the arrays above must
    // outlive the table.
    std::function<std::int32_t()> call;
    // Part of the expected message, enough to tell which check refused the call.
    const char* report;
  };
  // The order matters only in that no case may succeed in handing over a scalp or building strips,
  // as later cases expect none. Each call breaks one rule: the hair offsets end at 6 with 5 points
  // given, and 3e9 is whole but above the int limit of 2147483647.
  const Case cases[] = {
      {"negative vertex count", [&] { return iΔ数组头皮(scene.positions.data(), -1, nullptr, 0, nullptr, 0, nullptr); },
       "counts/arrays"},
      {"faces without offsets", [&] { return iΔ数组头皮(scene.positions.data(), 9, nullptr, 2, nullptr, 0, nullptr); },
       "counts/arrays"},
      {"offsets that fall back",
       [&] { return iΔ数组头皮(scene.positions.data(), 9, badOffsets, 2, scene.corners.data(), 3, nullptr); },
       "face offsets"},
      {"corner past the vertices",
       [&] { return iΔ数组头皮(scene.positions.data(), 9, quad, 1, outside, 4, nullptr); }, "corner vertex"},
      {"group before a scalp", [&] { return iΔ数组头皮组("g", weights, 9); }, "before a scalp"},
      {"hair offsets past the points",
       [&] { return iΔ数组毛发(scene.points.data(), 5, scene.hairOffsets.data(), 2); }, "hair offsets"},
      {"hair without offsets", [&] { return iΔ数组毛发(scene.points.data(), 6, nullptr, 2); }, "counts/arrays"},
      {"setting without a name", [&] { return iΔ数组设置(nullptr, 0, 1, nullptr); }, "setting name"},
      {"setting name too long", [&] { return iΔ数组设置(longName.c_str(), 0, 1, nullptr); }, "setting name"},
      {"int that is not whole", [&] { return iΔ数组设置(utf8(u8"ip毛发数"), 0, 1.5, nullptr); }, "whole number"},
      {"int beyond the range", [&] { return iΔ数组设置(utf8(u8"ip毛发数"), 0, 3e9, nullptr); }, "whole number"},
      {"float beyond the range", [&] { return iΔ数组设置(utf8(u8"fp根宽"), 1, 1e300, nullptr); }, "float range"},
      {"text without text", [&] { return iΔ数组设置(utf8(u8"sp权栋"), 2, 0, nullptr); }, "setting text"},
      {"unknown kind", [&] { return iΔ数组设置(utf8(u8"ip毛发数"), 7, 1, nullptr); }, "setting kind"},
      {"build without a scalp", [] { std::int32_t c[5]; return iΔ数组建条(0, c); }, "no scalp"},
      {"build without counts", [] { return iΔ数组建条(0, nullptr); }, "counts"},
      {"seeded build without a scalp", [] { std::int32_t c[5]; return iΔ数组建条种(0, 1, c); }, "no scalp"},
      {"seeded build without counts", [] { return iΔ数组建条种(0, 1, nullptr); }, "counts"},
      {"take before a build",
       [] {
         const std::int32_t c[5] = {};
         return iΔ数组取条(c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       "no strips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cap.clear();
    EXPECT_EQ(c.call(), 0);
    // Exactly one report for each refusal; as an assertion it also stops the test before an empty
    // list is indexed.
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_THAT(cap.boxes()[0].body, HasSubstr(c.report));
  }
  // A refused scalp keeps the one held, whose vertex count a group must match.
  ASSERT_EQ(scene.handScalp(), 1);
  EXPECT_EQ(iΔ数组头皮(scene.positions.data(), 9, quad, 1, outside, 4, nullptr), 0);
  EXPECT_EQ(iΔ数组头皮组("g", weights, 8), 0);
  EXPECT_EQ(iΔ数组头皮组(longName.c_str(), weights, 9), 0);
  // Nine weights fit the nine vertices of the first scalp, which shows that neither the refused
  // scalp nor the refused groups replaced it.
  EXPECT_EQ(iΔ数组头皮组("g", weights, 9), 1);
}

}  // namespace
