// The small drawing helpers on hand-worked values.
#include <gtest/gtest.h>

#include <cmath>

#include "exports/exports.h"

namespace {

// The return value is the length before scaling: {0, 3, 0, 4} gives sqrt(9 + 16) = 5 and 3 / 5 =
// 0.6. An all-zero input cannot be divided by its length, so it becomes {0, 1, 0, 0} and returns
// 0.
TEST(PictureHelpers, QuaternionNormalisedInPlace) {
  struct Case {
    float in[4];
    float out[4];
    float length;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 1, 0, 0}, 0},
      {{2, 0, 0, 0}, {1, 0, 0, 0}, 2},
      {{0, 3, 0, 4}, {0, 0.6f, 0, 0.8f}, 5},
  };
  for (const Case& c : cases) {
    float q[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_FLOAT_EQ(工_q(q), c.length);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(q[i], c.out[i]) << i;
  }
}

// Grey is the mean of all four values: (0.2 + 0.4 + 0.6 + 0.8) / 4 = 0.5.
TEST(PictureHelpers, GreyCountsAlphaAndInverts) {
  const float white[4] = {1, 1, 1, 1};
  const float mixed[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  EXPECT_EQ(f图点灰(white, 0), 1.0f);
  EXPECT_EQ(f图点灰(white, 1), 0.0f);
  EXPECT_FLOAT_EQ(f图点灰(mixed, 0), 0.5f);
  EXPECT_FLOAT_EQ(f图点灰(mixed, 0x100), 0.5f);  // only the lowest byte is the flag
}

// A row is four values per pixel wide, but the x position counts single values: 2 * 10 * 4 + 3 =
// 83.
TEST(PictureHelpers, PixelValueCountsValuesAlongARow) {
  std::uint32_t image[120];
  for (std::uint32_t i = 0; i < 120; ++i) image[i] = i;
  image[84] = 0x7FC00001;  // NaN bits are copied as they are
  const std::uint32_t width = 10, position[2] = {3, 2};
  std::uint32_t out[4] = {};
  图点值(image, &width, position, out);
  EXPECT_EQ(out[0], 83u);
  EXPECT_EQ(out[1], 0x7FC00001u);
  EXPECT_EQ(out[3], 86u);
}

}  // namespace
