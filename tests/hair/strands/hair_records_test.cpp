// Hair records: loading a system's strands, the per-system tables with their
// reset and drop, the change flags and the checked flag sequence.
#include "hair/state/change_flags.h"
#include "hair/state/flag_sequence.h"
#include "hair/state/system_table.h"
#include "runtime/settings.h"
#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using hair::ChangeFlag;
using hair::changed;
using hair::hairStateG;
using testing::HasSubstr;

// The order must match kFlagNames: the tests pair flag i with name i.
constexpr ChangeFlag kAllFlags[] = {
    ChangeFlag::hairCount,     ChangeFlag::facePointCount, ChangeFlag::segmentCount,
    ChangeFlag::twisted,       ChangeFlag::updateWeights,  ChangeFlag::updateMaterial,
    ChangeFlag::uvChanged,     ChangeFlag::scalpChanged,   ChangeFlag::otherActiveHair,
};
constexpr std::u8string_view kFlagNames[] = {
    u8"bp毛发数变了", u8"bp面点数变了", u8"bp毛seg数变了", u8"bptwisted",      u8"bp更新权",
    u8"bp更新mat",    u8"bpUV变了",     u8"bp换了头皮",     u8"bp不同激活毛发",
};

// The reference is to the record kept for the system, not to a copy, so a later load of the same
// system writes into what it refers to.
const hair::卍头发& load(Ref<host::ParticleSystem> system) {
  return *reinterpret_cast<const hair::卍头发*>(Δ凷V发(u64(system)));
}

// Gives the host's own array of path addresses, so that a test can blank a single child's path.
host::addr_t* childCache(Ref<host::ParticleSystem> system) {
  return reinterpret_cast<host::addr_t*>(system.get(F::ParticleSystem::childcache));
}

using HairLoading = HairTest;

TEST_F(HairLoading, ParentsTakeTheHairKeysWorldPositionsAsTheyStand) {
  const std::vector<Strand> hairs = {{{1, 2, 3}},
                                     straightStrand({0, 0, 0}, {0, 0, 1}, 2),
                                     straightStrand({1, 0, 0}, {1, 0, 2}, 3),
                                     straightStrand({2, 0, 0}, {2, 3, 4}, 9)};
  const auto system = makeHairSystem(arena, hairs);
  // Moves the positions after the hairs were built; the expected points are the moved ones, with
  // no further transform applied.
  shiftWorldPositions(system, {10, 0, 0});

  const hair::卍头发& hair = load(system);
  // Loading does two things: it files the record under the system's address and makes it the
  // current one.
  EXPECT_EQ(&hair, hairStateG.hairMapG.current());
  EXPECT_EQ(&hair, hairStateG.hairMapG.find(system.addr()));
  EXPECT_EQ(hair.childCount, 0);
  EXPECT_TRUE(hair.children.empty());
  ASSERT_EQ(hair.parentCount, 4);
  ASSERT_EQ(hair.parents.size(), 4u);
  for (std::size_t i = 0; i < hairs.size(); ++i) {
    EXPECT_EQ(hair.parents[i].pointCount, static_cast<int>(hairs[i].size())) << i;
    EXPECT_EQ(hair.parents[i].points, toPoints(shifted(hairs[i], {10, 0, 0}))) << i;
  }
  EXPECT_TRUE(cap.boxes().empty());
}

// The paths have 2, 5 and 1 points, so each child must take its count from its own path and not
// from a neighbour or the parent.
TEST_F(HairLoading, ChildrenComeFromTheChildPathCache) {
  const auto system = makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 3)});
  const std::vector<Strand> paths = {straightStrand({0, 1, 0}, {0, 1, 1}, 2),
                                     straightStrand({0, 2, 0}, {1, 2, 1}, 5), {{0, 3, 0}}};
  addChildPaths(arena, system, paths);

  const hair::卍头发& hair = load(system);
  ASSERT_EQ(hair.childCount, 3);
  ASSERT_EQ(hair.children.size(), 3u);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(hair.children[i].pointCount, static_cast<int>(paths[i].size())) << i;
    EXPECT_EQ(hair.children[i].points, toPoints(paths[i])) << i;
  }
  ASSERT_EQ(hair.parents.size(), 1u);
  EXPECT_EQ(hair.parents[0].pointCount, 3);
}

// Below 100 % display the host counts every child in totchild but caches
// the paths of the shown ones only: those are the children, and no entry
// past the cache is read.
TEST_F(HairLoading, ChildrenAreThoseTheCacheHolds) {
  const auto system = makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 3)});
  addChildPaths(arena, system, {straightStrand({0, 1, 0}, {0, 1, 1}, 2), straightStrand({0, 2, 0}, {1, 2, 1}, 5)});
  // The host's count is now 4 against two cached paths; both the record and the hair count below
  // have to give 2.
  system.set(F::ParticleSystem::totchild, 4);
  const hair::卍头发& hair = load(system);
  EXPECT_EQ(hair.childCount, 2);
  ASSERT_EQ(hair.children.size(), 2u);
  EXPECT_EQ(hair.children[1].pointCount, 5);
  EXPECT_EQ(iΔ多少根毛卩(u64(system), 1), 2);
}

TEST_F(HairLoading, HiddenChildrenReportAndLoadNothing) {
  const auto system = makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 2)});
  addChildPaths(arena, system, {straightStrand({0, 1, 0}, {0, 1, 1}, 2)});
  // Only the cache pointer goes; totchild still counts one child, and that mismatch is what marks
  // the children as hidden.
  system.set(F::ParticleSystem::childcache, host::addr_t{0});

  const hair::卍头发& hair = load(system);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : LΨpck 二二 NULL"));
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("函数 : 卍头发::operator ="));
  EXPECT_TRUE(hair.children.empty());
  // The load gives up before it takes the parents, so even the system's one hair is missing and
  // the current hair counts as empty.
  EXPECT_TRUE(hair.parents.empty());
  EXPECT_EQ(bΔ空头发G(), 1);

  cap.takeConsole();
  // -2 stands for children that exist but cannot be counted. Asking with 0 needs no cache and
  // still gives totpart.
  EXPECT_EQ(iΔ多少根毛卩(u64(system), 1), -2);
  EXPECT_EQ(cap.takeConsole(), "!!!! NO childcache you must UNHIDE the particle modifer \n");
  EXPECT_EQ(iΔ多少根毛卩(u64(system), 0), 1);
}

TEST_F(HairLoading, MissingPathOrHairKeysReportAndKeepThatStrand) {
  const std::vector<Strand> hairs = {straightStrand({0, 0, 0}, {0, 0, 1}, 3),
                                     straightStrand({1, 0, 0}, {1, 0, 1}, 4)};
  const auto system = makeHairSystem(arena, hairs);
  const std::vector<Strand> paths = {straightStrand({0, 1, 0}, {0, 1, 1}, 2),
                                     straightStrand({0, 2, 0}, {0, 2, 1}, 3)};
  addChildPaths(arena, system, paths);
  // This first load fills the record; without it the second load would have no earlier strands to
  // keep.
  load(system);
  // The host loses child path 1 and the hair keys of particle 0, and the
  // others move.
  childCache(system)[1] = 0;
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  particles.at(0).set(F::ParticleData::hair, host::addr_t{0});
  shiftWorldPositions(system, {5, 0, 0});

  const hair::卍头发& hair = load(system);
  // One box per missing strand, the child's before the parent's, and neither stops the loading of
  // the rest.
  ASSERT_EQ(cap.boxes().size(), 2u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("★!!!出错:__\n"));
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : pck 二二 NULL"));
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("函数 : 卍发::operator ="));
  EXPECT_THAT(cap.boxes()[1].body, HasSubstr("条件 : pd.hair 二二 NULL"));
  EXPECT_THAT(cap.boxes()[1].body, HasSubstr("函数 : 卍发::operator ="));
  EXPECT_EQ(hair.children[0].points, toPoints(paths[0]));
  EXPECT_EQ(hair.children[1].points, toPoints(paths[1]));
  // Parent 0 keeps its points from the first load, while parent 1 follows the move by 5.
  EXPECT_EQ(hair.parents[0].points, toPoints(hairs[0]));
  EXPECT_EQ(hair.parents[1].points, toPoints(shifted(hairs[1], {5, 0, 0})));
}

// A null system leaves no usable hair behind, and the emptiness test can still be asked
// afterwards.
TEST_F(HairLoading, NullSystemReports) {
  load(Ref<host::ParticleSystem>());
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : psys 二二 NULL"));
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("函数 : 卍头发::operator ="));
  EXPECT_EQ(bΔ空头发G(), 1);
}

TEST_F(HairLoading, EmptyHairMeansNoCurrentHairOrNoParents) {
  EXPECT_EQ(bΔ空头发G(), 1);  // nothing loaded yet
  // A system without hairs does get a record, but one with no parents, which counts as empty just
  // like having no record.
  load(makeHairSystem(arena, {}));
  EXPECT_EQ(bΔ空头发G(), 1);
  load(makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 2)}));
  EXPECT_EQ(bΔ空头发G(), 0);
  Δ灬G();
  EXPECT_EQ(bΔ空头发G(), 1);
}

TEST_F(HairLoading, HairCountIsTotpartUnlessLoadedChildrenAreAsked) {
  const Strand strand = straightStrand({0, 0, 0}, {0, 0, 1}, 2);
  const auto plain = makeHairSystem(arena, {strand, strand});
  const auto withChildren = makeHairSystem(arena, {strand, strand, strand});
  addChildPaths(arena, withChildren, {strand, strand, strand, strand, strand});

  EXPECT_EQ(iΔ多少根毛卩(u64(plain), 0), 2);
  // Asked for children, a system that has none answers with its parents.
  EXPECT_EQ(iΔ多少根毛卩(u64(plain), 1), 2);
  // The path cache is there, but the count is read from the loaded record, so the caller has to
  // load first; after that it gives 5.
  EXPECT_EQ(iΔ多少根毛卩(u64(withChildren), 1), -2);  // children not loaded
  load(withChildren);
  EXPECT_EQ(iΔ多少根毛卩(u64(withChildren), 0), 3);
  EXPECT_EQ(iΔ多少根毛卩(u64(withChildren), 1), 5);
}

// ---- Change flags

class ChangeFlagBinding : public HairTest {
 protected:
  // A settings holder with all nine flags at value.
  Ref<host::Object> holderWithFlags(std::int32_t value, std::vector<Ref<host::IDProperty>>* props = nullptr) {
    // props, when given, collects the settings in the order of kAllFlags, so a caller can change
    // them after binding.
    const auto object = makeMeshObject(arena, u8"Other strips", {});
    const IdProps group = IdProps(arena, object).addGroup(u8"pp毛发o");
    for (std::u8string_view name : kFlagNames) {
      const auto prop = group.addInt(name, value);
      if (props != nullptr) props->push_back(prop);
    }
    return object;
  }

  // Asks about the system bound last: 0 means that nothing is marked as changed, 9 that everything
  // is.
  static int setCount() {
    int n = 0;
    for (ChangeFlag f : kAllFlags) n += changed(hairStateG.stateMapG, f) ? 1 : 0;
    return n;
  }

  // It needs no hairs: here the system is only the key its flags are bound under.
  Ref<host::ParticleSystem> system = makeHairSystem(arena, {});
};

TEST_F(ChangeFlagBinding, BindOnceToTheFirstHoldersLiveSettings) {
  std::vector<Ref<host::IDProperty>> props;
  const auto first = holderWithFlags(0, &props);
  Δinit状态发0(u64(first), u64(system));
  // The second holder has every flag at 1, but the system is already bound, so its settings are
  // ignored and the count stays 0.
  Δinit状态发0(u64(holderWithFlags(1)), u64(system));
  EXPECT_EQ(setCount(), 0);

  for (std::size_t i = 0; i < props.size(); ++i) {
    // The value is changed in the host's property after binding. A record that had copied the
    // values would still answer 0.
    props[i].set(F::IDProperty::data_val, std::int32_t{1});
    EXPECT_TRUE(changed(hairStateG.stateMapG, kAllFlags[i])) << i;  // read through the live setting
  }
}

TEST_F(ChangeFlagBinding, FlagsAreThoseOfTheCurrentSystem) {
  const auto other = makeHairSystem(arena, {});
  Δinit状态发0(u64(holderWithFlags(0)), u64(system));
  Δinit状态发0(u64(holderWithFlags(1)), u64(other));
  EXPECT_EQ(hairStateG.stateMapG.current()->system, other.addr());
  EXPECT_EQ(setCount(), 9);
  // holder has none of the nine settings here, so binding to it would make all flags count as set.
  // The 0 below shows that the earlier binding was only selected again.
  Δinit状态发0(u64(holder), u64(system));  // selects the bound record again
  EXPECT_EQ(setCount(), 0);
}

TEST_F(ChangeFlagBinding, MissingOrUnboundFlagsCountAsSet) {
  // Without a record each flag reads as changed, so a missing binding cannot hide a change.
  EXPECT_EQ(setCount(), 9);  // no system bound at all

  settings.addInt(kFlagNames[0], 0);
  Δinit状态发0(u64(holder), u64(system));
  const std::string said = cap.takeConsole();
  EXPECT_THAT(said, HasSubstr("〔wc =bp不同激活毛发〕"));
  EXPECT_THAT(said, HasSubstr("〔s巜charU(func) =Δinit状态发0〕"));
  EXPECT_FALSE(changed(hairStateG.stateMapG, ChangeFlag::hairCount));
  // Only the first setting exists, and it is 0; the other eight are missing and count as set.
  EXPECT_EQ(setCount(), 8);

  // A write through another missing setting, as the point count makes when
  // its settings are absent, must not clear them.
  host::addr_t group = settings.ref().addr();
  *idpInt(u"iip毛点数Now", &group, {-1, nullptr, nullptr}) = 0;
  // idpInt gives a writable place even for a missing setting. If unbound flags shared that place,
  // the 0 written there would clear all eight.
  EXPECT_EQ(setCount(), 8);
}

TEST_F(ChangeFlagBinding, HolderWithoutSettingsGroupBindsAllAsSet) {
  const auto bare = makeMeshObject(arena, u8"Bare", {});
  Δinit状态发0(u64(bare), u64(system));
  host::addr_t none = 0;
  *idpInt(u"bp分段数超过毛点", &none, {-1, nullptr, nullptr}) = 0;  // another missing setting
  // Neither the object nor the lookup has a group here, and the flags still keep a value of their
  // own that the write does not reach.
  EXPECT_EQ(setCount(), 9);
}

// ---- Per-system tables: reset and drop

class HairTables : public HairTest {
 protected:
  // Working data of a system in the tables beyond the hair.
  static void fillWorkingData(host::addr_t system) {
    // Everything gets content, so that an emptied table can be told from an untouched one. The
    // weight, column, triangle, strand point and strand length tables are those that reset and
    // drop leave alone; vertexWeightsG is a single list shared by all systems.
    hair::HairState& s = hairStateG;
    s.V毛序V检测ξ面lastMapG.use(system) = {{0, 1}, {2}};
    s.curveFitMapG.use(system).resize(2);
    s.stripKindMapG.use(system) = {1, 2};
    s.resampledMapG.use(system) = {{{1, 2, 3}}, {}};
    s.weightMapG.use(system) = {0.5f};
    s.columnWeightMapG.use(system) = {0.25f};
    s.triangleWeightMapG.use(system) = {0.75f};
    s.strandPointMapG.use(system) = {{{1, 2, 3}}};
    s.strandLengthMapG.use(system) = {2.0f};
    s.vertexWeightsG = {1.0f};
  }

  // Current entries of the tables that neither reset nor drop touches.
  static std::vector<const void*> keptCurrents() {
    // Compares entry addresses, so an entry that was replaced or deselected shows up even if its
    // values are equal.
    const hair::HairState& s = hairStateG;
    return {s.weightMapG.current(), s.columnWeightMapG.current(), s.triangleWeightMapG.current(),
            s.strandPointMapG.current(), s.strandLengthMapG.current()};
  }

  Ref<host::ParticleSystem> a = makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 2),
                                                       straightStrand({1, 0, 0}, {1, 0, 1}, 3)});
  Ref<host::ParticleSystem> b = makeHairSystem(arena, {straightStrand({2, 0, 0}, {2, 0, 1}, 2)});
};

TEST_F(HairTables, ResetSelectsTheSystemAndEmptiesItsWorkingData) {
  Δinit状态发0(u64(holder), u64(a));
  load(a);
  fillWorkingData(a.addr());
  // b is loaded after a, which leaves b's hair record current; the reset of a then has to switch
  // back as well as empty.
  load(b);
  fillWorkingData(b.addr());
  const std::vector<const void*> before = keptCurrents();
  const hair::ChangeFlags* state = hairStateG.stateMapG.current();
  cap.takeConsole();

  Δ〇G(u64(a));
  hair::HairState& s = hairStateG;
  const hair::卍头发* hairA = s.hairMapG.find(a.addr());
  EXPECT_EQ(s.hairMapG.current(), hairA);
  // The record stays in the table with its strands removed and its count set to 0. Its storage is
  // kept, so refilling it to the same size needs no new allocation.
  EXPECT_TRUE(hairA->parents.empty());
  EXPECT_EQ(hairA->parentCount, 0);
  EXPECT_GE(hairA->parents.capacity(), 2u);
  EXPECT_EQ(s.V毛序V检测ξ面lastMapG.current(), s.V毛序V检测ξ面lastMapG.find(a.addr()));
  EXPECT_TRUE(s.V毛序V检测ξ面lastMapG.current()->empty());
  EXPECT_EQ(s.curveFitMapG.current(), s.curveFitMapG.find(a.addr()));
  EXPECT_TRUE(s.curveFitMapG.current()->empty());
  EXPECT_EQ(s.stripKindMapG.current(), s.stripKindMapG.find(a.addr()));
  EXPECT_TRUE(s.stripKindMapG.current()->empty());
  EXPECT_GE(s.stripKindMapG.current()->capacity(), 2u);
  EXPECT_EQ(s.resampledMapG.current(), s.resampledMapG.find(a.addr()));
  EXPECT_TRUE(s.resampledMapG.current()->empty());
  // Emptied whichever system is reset, since the list does not belong to one system.
  EXPECT_TRUE(s.vertexWeightsG.empty());

  // Nothing of the other system, nor the tables a reset leaves, changes.
  EXPECT_EQ(s.hairMapG.find(b.addr())->parents.size(), 1u);
  EXPECT_EQ(s.V毛序V检测ξ面lastMapG.find(b.addr())->size(), 2u);
  EXPECT_EQ(*s.stripKindMapG.find(b.addr()), (std::vector<int>{1, 2}));
  EXPECT_EQ(s.resampledMapG.find(b.addr())->size(), 2u);
  EXPECT_EQ(keptCurrents(), before);
  EXPECT_EQ(*s.weightMapG.find(a.addr()), std::vector<float>{0.5f});
  EXPECT_EQ(*s.strandLengthMapG.find(a.addr()), std::vector<float>{2.0f});
  EXPECT_EQ(s.stateMapG.current(), state);
}

// b was never loaded. The current entries must become null and not stay on a, or later steps meant
// for b would work on a's data; a's own record keeps its two parents.
TEST_F(HairTables, ResetOfASystemWithoutEntriesLeavesNoneCurrent) {
  load(a);
  fillWorkingData(a.addr());
  Δ〇G(u64(b));
  hair::HairState& s = hairStateG;
  EXPECT_EQ(s.hairMapG.current(), nullptr);
  EXPECT_EQ(s.V毛序V检测ξ面lastMapG.current(), nullptr);
  EXPECT_EQ(s.curveFitMapG.current(), nullptr);
  EXPECT_EQ(s.stripKindMapG.current(), nullptr);
  EXPECT_EQ(s.resampledMapG.current(), nullptr);
  EXPECT_EQ(bΔ空头发G(), 1);
  EXPECT_EQ(s.hairMapG.find(a.addr())->parents.size(), 2u);
}

TEST_F(HairTables, ResetOfEmptyTablesOnlySaysSo) {
  load(a);  // only the hair table has an entry
  cap.takeConsole();
  Δ〇G(u64(a));
  const std::string said = cap.takeConsole();
  const std::string line = "★ 罒Map Mt.empty()= 1\n";
  // The loop below checks nothing when the output is empty, so that case is ruled out first.
  ASSERT_FALSE(said.empty());
  // Walks the output in pieces of one line's length: it must consist of this line alone, repeated
  // once or more, without fixing how many tables report.
  for (std::size_t at = 0; at < said.size(); at += line.size()) EXPECT_EQ(said.substr(at, line.size()), line);
  // The hair table does have an entry, so it is selected as usual, whatever the empty tables
  // report.
  EXPECT_EQ(hairStateG.hairMapG.current(), hairStateG.hairMapG.find(a.addr()));

  // A table without entries only says so and selects none.
  hair::SystemTable<int> table;
  bool cleared = false;
  // The callback runs on an entry only; with an empty table it is not called.
  table.resetFor(a.addr(), [&](int&) { cleared = true; });
  EXPECT_EQ(cap.takeConsole(), line);
  EXPECT_EQ(table.current(), nullptr);
  EXPECT_FALSE(cleared);
}

TEST_F(HairTables, DropForgetsTheRebuiltTablesOnly) {
  Δinit状态发0(u64(holder), u64(a));
  load(a);
  fillWorkingData(a.addr());
  const std::vector<const void*> kept = keptCurrents();

  Δ灬G();
  hair::HairState& s = hairStateG;
  EXPECT_TRUE(s.stateMapG.empty());
  // The current pointers have to go together with the entries, since they would otherwise point at
  // destroyed records.
  EXPECT_EQ(s.stateMapG.current(), nullptr);
  EXPECT_TRUE(s.hairMapG.empty());
  EXPECT_TRUE(s.V毛序V检测ξ面lastMapG.empty());
  EXPECT_TRUE(s.curveFitMapG.empty());
  EXPECT_TRUE(s.stripKindMapG.empty());
  EXPECT_TRUE(s.resampledMapG.empty());
  EXPECT_EQ(s.hairMapG.current(), nullptr);
  EXPECT_EQ(s.V毛序V检测ξ面lastMapG.current(), nullptr);
  EXPECT_EQ(s.curveFitMapG.current(), nullptr);
  EXPECT_EQ(s.stripKindMapG.current(), nullptr);
  EXPECT_EQ(s.resampledMapG.current(), nullptr);
  EXPECT_TRUE(s.vertexWeightsG.empty());
  // The five kept tables must hold the same entries at the same addresses; the values are checked
  // separately below, as an address alone would not show a changed content.
  EXPECT_EQ(keptCurrents(), kept);
  EXPECT_EQ(*s.weightMapG.find(a.addr()), std::vector<float>{0.5f});
  EXPECT_EQ(*s.columnWeightMapG.find(a.addr()), std::vector<float>{0.25f});
  EXPECT_EQ(*s.triangleWeightMapG.find(a.addr()), std::vector<float>{0.75f});
  EXPECT_EQ(s.strandPointMapG.find(a.addr())->size(), 1u);
  EXPECT_EQ(*s.strandLengthMapG.find(a.addr()), std::vector<float>{2.0f});
}

// The two holders disagree, 0 before the drop and 1 after it, so the answer tells which one is
// bound. Without the drop the second binding would be ignored.
TEST_F(HairTables, AfterDropTheFlagsBindAnew) {
  const auto boundOnce = makeMeshObject(arena, u8"Before", {});
  const IdProps before = IdProps(arena, boundOnce).addGroup(u8"pp毛发o");
  before.addInt(u8"bp毛发数变了", 0);
  settings.addInt(u8"bp毛发数变了", 1);
  Δinit状态发0(u64(boundOnce), u64(a));
  EXPECT_FALSE(changed(hairStateG.stateMapG, ChangeFlag::hairCount));
  Δ灬G();
  Δinit状态发0(u64(holder), u64(a));
  EXPECT_TRUE(changed(hairStateG.stateMapG, ChangeFlag::hairCount));
}

// ---- Flag sequence

TEST(FlagSequence, OutOfRangeAccessSaysSoAndTouchesNothing) {
  // Made here because a plain TEST has no fixture to collect the console output.
  Capture cap;
  hair::卍Bool flags("mask");
  flags.resize(3);
  flags[1] = 1;
  // The write goes to a scratch byte and not to memory before the first flag, so the caller needs
  // no check of its own.
  flags[-1] = 1;
  EXPECT_EQ(cap.takeConsole(), "★★★卍Bool越界:ξ ＜ 0 ,ξ = -1 · name=mask\n");
  flags[3] = 1;
  // The message gives both the size, 3, and the last valid index, 2; the index is compared with
  // the latter.
  EXPECT_EQ(cap.takeConsole(), "★★★卍Bool越界:size一 ＜ ξ,ξ = 3  ·isize= 3·size一= 2· name=mask\n");
  EXPECT_EQ(flags[3], 0);  // the scratch byte does not keep what was written
  // The read just above was out of range as well and printed its own message.
  cap.takeConsole();
  EXPECT_EQ(flags.size(), 3);
  // The sum is 1 only if neither stray write reached a real flag.
  EXPECT_EQ(flags[0] + flags[1] + flags[2], 1);
  EXPECT_EQ(flags[1], 1);
}

TEST(FlagSequence, SizingClearsNewFlagsAndCopiesOwnTheirBytes) {
  Capture cap;
  hair::卍Bool flags("mask");
  // A negative size is taken as 0. The last index is then -1, so even index 0 is out of range and
  // gets reported.
  flags.resize(-4);
  EXPECT_EQ(flags.size(), 0);
  EXPECT_EQ(flags.lastIndex(), -1);
  flags[0] = 1;
  EXPECT_EQ(cap.takeConsole(), "★★★卍Bool越界:size一 ＜ ξ,ξ = 0  ·isize= 0·size一= -1· name=mask\n");

  flags.resize(2);
  flags[0] = 1;
  hair::卍Bool copy = flags;
  copy[0] = 0;
  EXPECT_EQ(flags[0], 1);
  flags.resize(4);
  // Growing from 2 to 4 keeps the 1 in front and adds zeros, so the sum stays 1.
  EXPECT_EQ(flags[0] + flags[1] + flags[2] + flags[3], 1);
  // Clears the values but not the size, unlike a resize to 0.
  flags.clearAll();
  EXPECT_EQ(flags.size(), 4);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(cap.takeConsole(), "");
}

}  // namespace
}  // namespace sl::test
