// The bone frame of a direction and roll, and the roll read back from a
// frame, against the values Blender 3.4.1 gives through
// bpy.types.Bone.MatrixFromAxisRoll and AxisRollFromMatrix for directions
// away from −Y (where 2.80's routine and 3.4's agree).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "math/adjugate_inverse.h"
#include "math/mat3_to_vec_roll.h"
#include "math/vec_roll_to_mat3.h"
#include "tests/math/math_expect.h"

namespace sl {
namespace {

using test::near3;
using test::nearColumns;

constexpr float kHalfPi = 1.57079633f;

mat3 fromColumns(const float3 (&c)[3]) {
  mat3 m;
  for (int i = 0; i < 3; ++i) setColumn(m, i, c[i]);
  return m;
}

// Direction (unit, as the host normalised it), roll, and the host's frame.
struct HostFrame {
  float3 nor;
  float roll;
  float3 columns[3];
  float hostRoll;  // AxisRollFromMatrix of that frame
};

const HostFrame kHostFrames[] = {
    {{0.267261237f, 0.534522474f, 0.801783681f}, 0.7f,
     {{0.819201231f, 0.312110543f, -0.481140822f}, {0.267261267f, 0.534522593f, 0.8017838f},
      {0.507425785f, -0.78541255f, 0.354466319f}},
     0.700000048f},
    {{-0.30304575f, 0.50507623f, -0.808121979f}, -2.1f,
     {{-0.614498198f, 0.544587135f, 0.570803761f}, {-0.303045869f, 0.505076408f, -0.808122277f},
      {-0.728392363f, -0.669569075f, -0.145333648f}},
     -2.0999999f},
    {{0.970494986f, -0.215665564f, 0.107832782f}, 3.0f,
     {{0.217659533f, 0.97600013f, -0.00693646073f}, {0.970495105f, -0.215665609f, 0.107832804f},
      {0.103748858f, -0.0302026123f, -0.994144797f}},
     3.0f},
    {{0.0f, -0.600000024f, 0.800000012f}, 1.2f,
     {{0.362357706f, 0.745631278f, 0.559223473f}, {0.0f, -0.600000024f, 0.800000072f},
      {0.932039261f, -0.289886117f, -0.217414841f}},
     1.20000005f},
    {{-0.502518892f, -0.703526437f, -0.502518892f}, -0.4f,
     {{-0.195157439f, 0.658540666f, -0.726799965f}, {-0.502518952f, -0.703526497f, -0.502518952f},
      {-0.842252314f, 0.267160505f, 0.468227178f}},
     -0.400000006f},
    {{0.200916246f, 0.100458123f, -0.974443793f}, 2.6f,
     {{-0.917168558f, -0.330164373f, -0.223144442f}, {0.20091635f, 0.100458145f, -0.974444091f},
      {0.344143391f, -0.938562632f, -0.0258017182f}},
     2.5999999f},
};

TEST(BoneFrame, DirectionAndRollGiveTheHostsFrame) {
  for (const HostFrame& c : kHostFrames) {
    SCOPED_TRACE(testing::PrintToString(c.nor));
    mat3 m;
    vec_roll_to_mat3_normalized(c.nor, c.roll, m, RollRoutine::blender280);
    EXPECT_TRUE(nearColumns(m, c.columns, 2e-6f));
  }
}

TEST(Mat3ToVecRoll, ReadsTheHostsRollBack) {
  for (const HostFrame& c : kHostFrames) {
    SCOPED_TRACE(testing::PrintToString(c.nor));
    float3 vec;
    const auto roll = mat3_to_vec_roll(fromColumns(c.columns), &vec, RollRoutine::blender280);
    ASSERT_TRUE(roll.has_value());
    EXPECT_NEAR(*roll, c.hostRoll, 2e-6f);
    EXPECT_EQ(vec, c.columns[1]);
  }
}

TEST(Mat3ToVecRoll, GivesTheHostsRollOfAnyRotation) {
  // Euler((0.3, -1.1, 2.0)), ((-2.5, 0.4, -0.9)) and ((1.3, 2.2, 0.1)) as
  // matrices, with the rolls the host reads from them.
  struct Case {
    float3 columns[3];
    float roll;
  };
  const Case cases[] = {
      {{{-0.188762575f, 0.412453771f, 0.891207397f}, {-0.759084523f, -0.637041748f, 0.134046823f},
        {0.623024404f, -0.651198685f, 0.433336914f}},
       -0.831408203f},
      {{{0.5725407f, -0.721491873f, -0.389418334f}, {-0.77242732f, -0.31543982f, -0.551229358f},
        {0.274869442f, 0.616398633f, -0.737902105f}},
       1.81476796f},
      {{{-0.585561097f, -0.0587520823f, -0.808496356f}, {0.748436034f, 0.343936056f, -0.567055106f},
        {0.311386704f, -0.93715322f, -0.157423392f}},
       2.15656757f},
      // Identity: direction +Y, no roll; a quarter turn about Y rolls +π/2.
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0.0f},
      {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, kHalfPi},
      {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, -kHalfPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.columns[1]));
    const auto roll = mat3_to_vec_roll(fromColumns(c.columns), nullptr, RollRoutine::blender280);
    ASSERT_TRUE(roll.has_value());
    EXPECT_NEAR(*roll, c.roll, 2e-6f);
  }
}

// However short, a column 1 gives its direction; only one that cannot be
// normalised has no roll.
TEST(Mat3ToVecRoll, OnlyAColumnThatCannotBeNormalisedHasNoRoll) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kQuarterPi = 0.785398163f;
  // The rolls by 2.80's routine and by 3.0's (Blender 3.4.1 and 5.0.1 read
  // 0 from the first matrix, which is no rotation).
  struct Case {
    float3 y;
    std::optional<float> roll;
    std::optional<float> roll30;
  };
  const Case cases[] = {
      {{1e-4f, 0, 1e-4f}, -kQuarterPi, 0.0f},  // squared length 2e-8
      {{0, 1e-5f, 0}, 0.0f, 0.0f},
      {{0, 0, 0}, std::nullopt, std::nullopt},
      {{1e-30f, 0, 0}, std::nullopt, std::nullopt},  // its squared length is no float
      {{0, kInf, 0}, std::nullopt, std::nullopt},
      {{0, kNaN, 0}, std::nullopt, std::nullopt},
  };
  for (const RollRoutine routine : {RollRoutine::blender280, RollRoutine::blender30}) {
    SCOPED_TRACE(routine == RollRoutine::blender280 ? "2.80" : "3.0");
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.y));
      float3 vec{9, 9, 9};
      const auto roll = mat3_to_vec_roll(fromColumns({{1, 0, 0}, c.y, {0, 0, 1}}), &vec, routine);
      const std::optional<float> expected = routine == RollRoutine::blender280 ? c.roll : c.roll30;
      ASSERT_EQ(roll.has_value(), expected.has_value());
      if (expected) {
        EXPECT_NEAR(*roll, *expected, 2e-6f);
      }
      EXPECT_EQ(std::memcmp(&vec, &c.y, sizeof vec), 0);
    }
    // NaN beside a good column 1: 2.80's atan2 gives a roll that is not
    // finite, which is none; from 3.0 on the quaternion takes the NaN columns
    // as zero and the roll is 0, as Bone.AxisRollFromMatrix gives in 3.4.1
    // and 4.5.18.
    const auto nanRoll = mat3_to_vec_roll(fromColumns({{kNaN, 0, 0}, {0, 1, 0}, {0, 0, kNaN}}), nullptr, routine);
    if (routine == RollRoutine::blender280) {
      EXPECT_FALSE(nanRoll.has_value());
    } else {
      EXPECT_EQ(nanRoll, std::optional<float>(0.0f));
    }
  }
}

TEST(InvertM3, InvertsByTheAdjugateAndKeepsItUndividedWhenSingular) {
  const mat3 m = fromColumns({{2, 1, 0}, {0, 3, 1}, {1, 0, 4}});
  mat3 inverse;
  ASSERT_TRUE(invert_m3_m3(inverse, m));
  const mat3 unit = mul_m3_m3m3(m, inverse);
  EXPECT_TRUE(nearColumns(unit, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-6f));
  EXPECT_FLOAT_EQ(determinant_m3(m), 25.0f);

  // In place, as the host allows.
  mat3 same = m;
  ASSERT_TRUE(invert_m3_m3(same, same));
  EXPECT_EQ(std::memcmp(&same, &inverse, sizeof same), 0);

  // The roll-0 frame of a zero direction is diag(1, 0, 1): its adjugate
  // stays undivided.
  const mat3 flat = fromColumns({{1, 0, 0}, {0, 0, 0}, {0, 0, 1}});
  EXPECT_FALSE(invert_m3_m3(inverse, flat));
  EXPECT_TRUE(nearColumns(inverse, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 0.0f));
}

}  // namespace
}  // namespace sl
