// Hair curves handed over as points and curve offsets: read back as the
// parent strands of a hair source of the library's own, the same under every
// served layout, at one address per Curves data-block; bad offsets refused;
// no particle edit data.
#include <array>

#include "support/host_build_scope.h"
#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using HairCurves = HairTest;

constexpr host::HostBuild kEveryBuild[] = {host::HostBuild::blender280, host::HostBuild::blender34,
                                           host::HostBuild::blender42, host::HostBuild::blender45,
                                           host::HostBuild::blender50};
// No Curves block is placed at this address, so it can serve as a key only and must not be read
// through.
constexpr std::uint64_t kCurves = 0x1000;

// Three curves: three points, none, two.
constexpr std::array<float, 15> kPositions = {0, 0, 0, 0, 0, 1, 0, 0, 2, 5, 5, 5, 5, 5, 6};
// One more offset than curves: curve i takes the points from offsets[i] up to, but not including,
// offsets[i + 1]. The repeated 3 makes the middle curve empty.
constexpr std::array<std::int32_t, 4> kOffsets = {0, 3, 3, 5};

// The points argument counts points, not floats: the 15 floats of kPositions are passed as 5.
std::uint64_t handOver(std::uint64_t curves, const float* positions, int points, const std::int32_t* offsets,
                       int count) {
  return uΔ曲线毛发(curves, positions, points, offsets, count);
}

TEST_F(HairCurves, CurvesBecomeParentStrandsUnderEveryLayout) {
  for (const host::HostBuild build : kEveryBuild) {
    SCOPED_TRACE(static_cast<int>(build));
    hostbuild::HostBuildScope scope(build);
    // Records made under the previous layout must not be read under this one, so each round starts
    // from an empty state.
    hair::hairStateG = hair::HairState();
    const std::uint64_t system = handOver(kCurves + static_cast<int>(build), kPositions.data(), 5, kOffsets.data(), 3);
    ASSERT_NE(system, 0u);
    // The handle goes through the same loading call as a particle system's address; the call
    // returns the record's address as an integer.
    const auto& hair = *reinterpret_cast<const hair::卍头发*>(Δ凷V发(system));
    EXPECT_EQ(hair.childCount, 0);
    ASSERT_EQ(hair.parentCount, 3);
    EXPECT_EQ(hair.parents[0].points, toPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
    EXPECT_TRUE(hair.parents[1].points.empty());
    EXPECT_EQ(hair.parents[2].points, toPoints({{5, 5, 5}, {5, 5, 6}}));
    EXPECT_EQ(iΔ多少根毛卩(system, 1), 3) << "hair curves have no children";
  }
}

// The record is keyed by the data-block's address, not by its contents. The offsets {0, 5} join
// the five points into one curve, yet the handle stays the same, while a key 8 higher gets a
// handle of its own.
TEST_F(HairCurves, ACurvesDataBlockKeepsItsRecordWhenItsCurvesChange) {
  const std::uint64_t first = handOver(kCurves, kPositions.data(), 5, kOffsets.data(), 3);
  const std::array<std::int32_t, 2> one = {0, 5};
  EXPECT_EQ(handOver(kCurves, kPositions.data(), 5, one.data(), 1), first);
  EXPECT_EQ(reinterpret_cast<const hair::卍头发*>(Δ凷V发(first))->parentCount, 1);
  EXPECT_NE(handOver(kCurves + 8, kPositions.data(), 5, one.data(), 1), first);
}

// Each table breaks one rule: the offsets start at 0, never decrease and end exactly at the point
// count, here 5. A refusal returns 0.
TEST_F(HairCurves, BadOffsetsAreRefusedAndTheHeldCurvesKept) {
  const std::uint64_t system = handOver(kCurves, kPositions.data(), 5, kOffsets.data(), 3);
  struct Case {
    const char* what;
    std::array<std::int32_t, 4> offsets;
  };
  const Case cases[] = {
      {"not from 0", {1, 3, 3, 5}},
      {"decreasing", {0, 3, 2, 5}},
      {"past the points", {0, 3, 3, 6}},
      {"short of the points", {0, 3, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(handOver(kCurves, kPositions.data(), 5, c.offsets.data(), 3), 0u);
  }
  EXPECT_EQ(handOver(0, kPositions.data(), 5, kOffsets.data(), 3), 0u) << "no Curves data-block";
  EXPECT_EQ(handOver(kCurves, nullptr, 5, kOffsets.data(), 3), 0u) << "no points";
  EXPECT_EQ(handOver(kCurves, kPositions.data(), -1, kOffsets.data(), 3), 0u);
  // After seven refused calls the record still has the three curves of the first one, so the
  // arguments are checked before the held data is replaced.
  EXPECT_EQ(reinterpret_cast<const hair::卍头发*>(Δ凷V发(system))->parentCount, 3);
}

TEST_F(HairCurves, AReleaseDropsTheRecordAndTheTablesKeptForIt) {
  const std::uint64_t kept = handOver(kCurves + 8, kPositions.data(), 5, kOffsets.data(), 3);
  const std::uint64_t system = handOver(kCurves, kPositions.data(), 5, kOffsets.data(), 3);
  // The order of these two loads matters: the record to be released has to be the current one, or
  // the test would not show that the release clears the current entry.
  Δ凷V发(kept);
  Δ凷V发(system);
  ASSERT_NE(hair::hairStateG.hairMapG.find(system), nullptr);
  ASSERT_EQ(hair::hairStateG.hairMapG.current(), hair::hairStateG.hairMapG.find(system));

  // Returns 1 when a record was dropped and 0 when there was none under that key.
  EXPECT_EQ(bΔ放曲线毛发(kCurves), 1);
  EXPECT_EQ(hair::hairStateG.hairMapG.find(system), nullptr);
  EXPECT_EQ(hair::hairStateG.hairMapG.current(), nullptr) << "no current entry left on the dropped record";
  EXPECT_EQ(bΔ放曲线毛发(kCurves), 0) << "released once";
  EXPECT_EQ(bΔ放曲线毛发(0x7777), 0) << "never handed over";
  EXPECT_EQ(reinterpret_cast<const hair::卍头发*>(Δ凷V发(kept))->parentCount, 3) << "other curves keep theirs";

  // The new handle is only checked for being valid, not compared with the old one: the address is
  // stable only as long as the record is held.
  const std::uint64_t again = handOver(kCurves, kPositions.data(), 5, kOffsets.data(), 3);
  ASSERT_NE(again, 0u);
  EXPECT_EQ(reinterpret_cast<const hair::卍头发*>(Δ凷V发(again))->parentCount, 3) << "handed over anew";
}

// A curves handle ends in the same report as a particle system without edit data, so both helpers
// can be called on it.
TEST_F(HairCurves, HaveNoParticleEditData) {
  const std::uint64_t system = handOver(kCurves, kPositions.data(), 5, kOffsets.data(), 3);
  Δ选择相近点(system, 1);
  Δ选择相近毛(0, system, 0);
  ASSERT_EQ(cap.boxes().size(), 2u);
  for (const MessageBoxSeen& box : cap.boxes()) EXPECT_THAT(box.body, testing::HasSubstr("psys->edit 二二 NULL"));
  EXPECT_TRUE(hair::hairStateG.closeSelectMapG.empty());
}

}  // namespace
}  // namespace sl::test
