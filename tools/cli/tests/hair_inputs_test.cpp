// The input files round trip: what the writers make reads back bit for bit,
// and the readers take what other programs write (negative indices, corner
// forms, groups, comments).
#include "tools/cli/hair_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace sl::cli {
namespace {

// Coordinates that lose bits when written with fewer than nine digits.
const std::vector<Strand> kHairs = {{{0.1f, -0.2f, 1.0f / 3.0f}, {1e-7f, 123456.789f, -0.0f}},
                                    {{0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.125f}, {std::nextafter(1.0f, 2.0f), 2, 3}}};

bool sameBits(const Strand& a, const Strand& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t p = 0; p < a.size(); ++p) {
    for (std::size_t c = 0; c < 3; ++c) {
      // -0 comes back as 0: OBJ's Y up turns a coordinate round by negation.
      if (a[p][c] != b[p][c] || (a[p][c] != 0.0f && std::signbit(a[p][c]) != std::signbit(b[p][c]))) return false;
    }
  }
  return true;
}

TEST(HairInputs, HairObjRoundTripsBitForBit) {
  std::stringstream obj;
  writeHairObj(obj, kHairs);
  const std::vector<Strand> back = readHairObj(obj, "hairs.obj").strands;
  ASSERT_EQ(back.size(), kHairs.size());
  for (std::size_t h = 0; h < back.size(); ++h) EXPECT_TRUE(sameBits(back[h], kHairs[h])) << h;
}

TEST(HairInputs, HairFileRoundTripsWithItsOptionalArrays) {
  HairFile file{kHairs, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}},
                "two hairs"};
  std::stringstream bytes;
  writeHairFile(bytes, file);
  EXPECT_EQ(bytes.str().size(), 128u + 2 * 2 + 5 * 12 + 5 * 4 + 5 * 12);
  const HairFile back = readHairFile(bytes, "h.hair");
  ASSERT_EQ(back.strands.size(), 2u);
  for (std::size_t h = 0; h < 2; ++h) EXPECT_EQ(back.strands[h], kHairs[h]);
  EXPECT_EQ(back.thickness, file.thickness);
  EXPECT_TRUE(back.transparency.empty());
  EXPECT_EQ(back.colours, file.colours);
  EXPECT_EQ(back.info, "two hairs");
}

// A file without the segment array: every hair has the header's default.
TEST(HairInputs, HairFileWithDefaultSegments) {
  std::string bytes(128, '\0');
  const auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bytes.replace(0, 4, "HAIR");
  put(4, 2);  // hairs
  put(8, 4);  // points
  put(12, 2);  // points only
  put(16, 1);  // one segment each
  for (int p = 0; p < 4; ++p) {
    for (int c = 0; c < 3; ++c) {
      const float f = static_cast<float>(p * 3 + c);
      const auto bits = std::bit_cast<std::uint32_t>(f);
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
  }
  std::istringstream in(bytes);
  const HairFile file = readHairFile(in, "d.hair");
  ASSERT_EQ(file.strands.size(), 2u);
  EXPECT_EQ(file.strands[1], (Strand{{6, 7, 8}, {9, 10, 11}}));

  put(8, 5);  // a point count the segments do not give
  std::istringstream wrong(bytes);
  EXPECT_THROW(readHairFile(wrong, "d.hair"), InputError);
  // Counts far beyond the file are refused before anything is made of them.
  put(4, 0xFFFFFFFFu);
  put(8, 0xFFFFFFFEu);
  put(16, 0);
  put(12, 3);
  std::istringstream huge(bytes);
  try {
    readHairFile(huge, "d.hair");
    ADD_FAILURE() << "no error";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("d.hair: truncated"), std::string::npos) << e.what();
  }
}

TEST(HairInputs, ScalpObjRoundTripsAndTakesOtherWritersForms) {
  const MeshShape grid = hostbuild::gridShape(2, 1, 0.3f);
  std::stringstream obj;
  writeScalpObj(obj, grid);
  const ScalpInput back = readScalpObj(obj, "s.obj");
  EXPECT_EQ(back.shape.positions, grid.positions);
  EXPECT_EQ(back.shape.faces, grid.faces);
  EXPECT_TRUE(back.groups.empty());

  std::istringstream other(
      "# made elsewhere\r\no Head\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
      "g crown\nusemtl skin\nf 1/1/1 2/1/1 3/1/1\ng nape side\nf -4//1 -2//1 -1//1\n");
  const ScalpInput scalp = readScalpObj(other, "o.obj");
  ASSERT_EQ(scalp.shape.faces.size(), 2u);
  EXPECT_EQ(scalp.shape.faces[1], (std::vector<std::uint32_t>{0, 2, 3}));
  // Y up in the file, Z up as Blender holds it.
  EXPECT_EQ(scalp.shape.positions[3], (hostbuild::Vec3{0, 0, 1}));
  ASSERT_EQ(scalp.groups.size(), 3u);
  EXPECT_TRUE(scalp.groups[0].name == u8"crown");
  EXPECT_EQ(scalp.groups[0].members.size(), 3u);
  EXPECT_TRUE(scalp.groups[2].name == u8"side");
}

TEST(HairInputs, WeightsJoinTheirGroupsAndRoundTrip) {
  std::vector<ScalpGroup> groups{{u8"crown", {{0, 1.0f}}}};
  std::istringstream in("crown 1 0.25\n\nnape 3 0.5 # behind\nnape 3 0.75\n");
  readWeights(in, "w.txt", 3, groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].members.size(), 1u);
  EXPECT_EQ(groups[0].members[0].weight, 0.25f);
  ASSERT_EQ(groups[1].members.size(), 1u);
  EXPECT_EQ(groups[1].members[0].vertex, 2u);
  EXPECT_EQ(groups[1].members[0].weight, 0.75f);

  std::stringstream text;
  writeWeights(text, groups);
  std::vector<ScalpGroup> back;
  readWeights(text, "w.txt", 3, back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].members[0].weight, 0.75f);
}

}  // namespace
}  // namespace sl::cli
