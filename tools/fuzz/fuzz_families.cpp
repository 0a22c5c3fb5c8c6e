/*
 * Drives the library's exports with randomly drawn input, one family of exports at a time. A
 * family builds host records in an arena or fills plain arrays, damages some of them, and then
 * makes calls in a drawn or fixed order with drawn arguments. Buffers handed to the exports are
 * mostly GuardedMemory of the exact size the call may use, so that an overrun meets the guard and
 * does not pass unseen. Results that can be judged are checked on the spot, and a failed check
 * ends the process through fail. Choices come from the Rng passed in, but the library's own state
 * outlives a call, so earlier calls can matter to later ones. The table at the end is how a runner
 * reaches the families.
 */
#include "tools/fuzz/fuzz_families.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "exports/exports.h"
#include "exports/overlay_state_instance.h"
#include "overlay/list_definition.h"
#include "hair/state/setting_ranges.h"
#include "support/guarded_memory.h"
#include "support/armature_builders.h"
#include "support/host_builders.h"
#include "support/scene_builders.h"
#include "support/view_builders.h"

namespace sl::fuzz {
namespace {
using namespace hostbuild;
namespace F = host::fields;
using test::GuardedMemory;

// Set through setVerbose and read by the hair family, which then prints the counts of its first
// build.
bool verboseG = false;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- Drawing values

bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }

// Both ends are included, and least must not be above most, since the distribution is undefined
// for a reversed range. Callers that draw an index with size - 1 therefore test for an empty
// container first.
int between(Rng& rng, int least, int most) { return std::uniform_int_distribution<int>(least, most)(rng); }

template <class T>
const T& pick(Rng& rng, std::span<const T> values) {
  // The span must hold at least one value: an empty one would ask for an index between 0 and -1.
  return values[static_cast<std::size_t>(between(rng, 0, static_cast<int>(values.size()) - 1))];
}

// A count as a damaged record may hold it: mostly small, sometimes at the
// edges of the int range.
std::int32_t count(Rng& rng, int usual) {
  // Besides the ends of the range there are values that break only when multiplied: 536870912
  // times 4 is 2147483648, one more than an int32 holds, and -536870913 times 4 falls below the
  // lowest one.
  static constexpr std::int32_t kEdges[] = {0, -1, 1, 2, INT32_MAX, INT32_MIN, 1 << 20, 536870912, -536870913};
  if (chance(rng, 0.8)) return between(rng, 0, usual);
  return pick(rng, std::span<const std::int32_t>(kEdges));
}

// A coordinate: mostly ordinary, sometimes huge, tiny or not finite.
float coordinate(Rng& rng, float scale) {
  // Nine draws in ten are ordinary, and the rest share the eight odd values evenly. A scale as
  // large as 1e30 is still allowed, because the width of the interval, 2e30, stays inside the
  // float range.
  const double roll = std::uniform_real_distribution<double>(0, 1)(rng);
  if (roll < 0.9) return std::uniform_real_distribution<float>(-scale, scale)(rng);
  static constexpr float kOdd[] = {kNaN, kInf, -kInf, 3e38f, -3e38f, 1e-38f, 0.0f, -0.0f};
  return pick(rng, std::span<const float>(kOdd));
}

// v - 1, held at the bottom of the int range.
std::int32_t lessOne(std::int32_t v) { return v == INT32_MIN ? v : v - 1; }

Vec3 point(Rng& rng, float scale) { return {coordinate(rng, scale), coordinate(rng, scale), coordinate(rng, scale)}; }

bool finite3(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// A setting's value: inside its range, at a bound, just or far beyond one,
// or for a float not finite at all.
double settingValue(Rng& rng, const hair::SettingRange& range) {
  // The furthest value tried. For a whole setting it is INT32_MAX, so -far is -2147483647 and both
  // can be cast to an int32 without overflow; for a float setting 3e38 lies just inside the float
  // range.
  const double far = range.whole ? double{INT32_MAX} : 3e38;
  switch (between(rng, 0, 7)) {
    case 0: return range.least;
    case 1: return range.most;
    // Just below the range, but held at -far. The case after it does the same at the top: a whole
    // setting whose most is INT32_MAX yields 2147483647 again, not 2147483648, which no int32
    // could take.
    case 2: return std::max(-far, range.least - 1);
    case 3: return std::min(far, range.most + 1);
    case 4: return -far;
    case 5: return far;
    // A whole setting gets 0 here because NaN and infinity have no int value. The array behind the
    // span is a temporary, and pick returns a reference into it, so the cast to double has to copy
    // the value within this same expression.
    case 6: return range.whole ? 0.0 : static_cast<double>(pick(rng, std::span<const float>({kNaN, kInf, -kInf})));
    default: {
      // The top is cut to 1e4 so that a range with a huge upper end still gives workable values.
      // That needs range.least to be no more than 1e4. The floor cannot leave the range as long as
      // a whole setting's least is itself whole: with least -3, a drawn -2.5 becomes -3.
      const double v = std::uniform_real_distribution<double>(range.least, std::min(range.most, 1e4))(rng);
      return range.whole ? std::floor(v) : v;
    }
  }
}

// Encodes each UTF-16 unit as a code point of its own, so the names have to stay within the
// characters that need a single unit. 名 is 0x540D and takes the last branch: 0xE0 | 5 gives E5,
// then 0x80 | 0x10 gives 90 and 0x80 | 0x0D gives 8D.
std::u8string utf8Of(const char16_t* wide) {
  std::u8string out;
  for (const char16_t* c = wide; *c != 0; ++c) {
    const auto u = static_cast<std::uint32_t>(*c);
    if (u < 0x80) {
      out.push_back(static_cast<char8_t>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char8_t>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char8_t>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char8_t>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char8_t>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char8_t>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

// Bytes of a text: letters, CJK characters, and now and then a broken
// UTF-8 sequence.
std::string text(Rng& rng, int most) {
  static const std::string kPieces[] = {"a", "Z", "_", "名", "头皮", "\xE5", "\xC3\xA9", "\x80", " ", "9"};
  std::string out;
  const int n = between(rng, 0, most);
  while (static_cast<int>(out.size()) < n) out += pick(rng, std::span<const std::string>(kPieces));
  // The loop stops at or past n bytes, and the cut here makes the length exact. It may fall inside
  // a character: two 名 are six bytes, and cut to four they end in a lone E5. That is a second
  // source of broken UTF-8 besides the broken pieces themselves.
  return out.substr(0, static_cast<std::size_t>(n));
}

// Makes the list at listBase loop back onto its first element.
void loopList(addr_t listBase) {
  host::ListBase list;
  // The records are known only by address, so the list is read and written with memcpy. The write
  // at the end of this function goes to the first word of the last element, which holds its link
  // to the next one. A list of one element then points to itself, and an empty list is left alone.
  // A walk that waits for a null link no longer ends.
  std::memcpy(&list, reinterpret_cast<const void*>(listBase), sizeof list);
  if (list.last != 0 && list.first != 0) std::memcpy(reinterpret_cast<void*>(list.last), &list.first, sizeof(addr_t));
}

// ---- Hair: the add-on's whole call order

std::vector<Strand> strands(Rng& rng) {
  // No strands at all is a valid draw, so code that uses the result must cope with an empty
  // vector.
  std::vector<Strand> out(static_cast<std::size_t>(between(rng, 0, 24)));
  // A coordinate near 1e30 is finite, but its square is about 1e60 and overflows a float, so
  // lengths computed from such keys become infinite even though the keys pass a finite check.
  const float scale = chance(rng, 0.1) ? 1e30f : 4.0f;
  for (Strand& s : out) {
    // One strand in ten has no key or a single one, too few for a segment.
    const int keys = chance(rng, 0.1) ? between(rng, 0, 1) : between(rng, 2, 24);
    const Vec3 root{std::uniform_real_distribution<float>(0, 6)(rng), std::uniform_real_distribution<float>(0, 6)(rng),
                    0.05f};
    // A straight strand is asked for only from two keys up, where it has both a root and a tip.
    // The other branch serves every length, including none, and keeps the root ordinary while the
    // later keys may be odd.
    if (keys >= 2 && chance(rng, 0.7)) {
      s = straightStrand(root, {root[0] + 0.3f, root[1], 1.0f + std::uniform_real_distribution<float>(0, 2)(rng)}, keys);
    } else {
      for (int k = 0; k < keys; ++k) s.push_back(k == 0 ? root : point(rng, scale));
    }
    // Replaces a single key, which may be the root, so non-finite or huge values also turn up in
    // strands that are otherwise straight.
    if (!s.empty() && chance(rng, 0.05)) s[static_cast<std::size_t>(between(rng, 0, static_cast<int>(s.size()) - 1))] = point(rng, 1e30f);
  }
  return out;
}

// A mesh sized from the build's counts, as the add-on sizes the strip mesh,
// poured and checked: no non-finite vertex reaches it.
void pourAndCheck(HostArena& arena, Ref<host::Object> strip, std::int32_t counts[4], std::int32_t hairs) {
  // Builds reporting more than 4194304 of anything are not poured, which bounds the memory one
  // case can take. The negative check comes first, so an impossible count is still reported and
  // does not reach makeSizedMesh.
  constexpr std::int32_t kMost = 1 << 22;
  if (std::min({counts[0], counts[1], counts[2], counts[3]}) < 0) fail("negative counts from the build");
  if (std::max({counts[0], counts[1], counts[2], counts[3]}) > kMost) return;
  const Ref<host::Mesh> mesh = makeSizedMesh(arena, counts[0], counts[1], counts[2], counts[3], true);
  // The exports fill the mesh in place, and the vertices are read back only after all three calls,
  // so a bad value from any of them is caught by the loop below.
  Δ应用点线面(0, mesh.addr());
  SetUV(mesh.addr(), 0);
  Δ创建渐变材质(0, strip.addr(), hairs, 0);
  for (std::int32_t v = 0; v < counts[0]; ++v) {
    if (!finite3(vertexPosition(mesh, v).data())) fail("a non-finite vertex reached the strip mesh");
  }
}

// Lays out a scalp, a strip object with its settings and a hair system, then makes the build's
// calls in a fixed order with some of them left out. The order inside matters: the settings are
// made unique before they are stored, the system is damaged after it is built, and the index
// arrays are sized last, from the counts the system then reports.
void hairFamily(Rng& rng) {
  HostArena arena;
  const int columns = between(rng, 0, 8);
  // Rows start at 1 once there are columns, while a scalp without columns may have no rows either.
  const Ref<host::Object> scalp = makeMeshObject(arena, u8"Scalp", gridShape(columns, between(rng, columns == 0 ? 0 : 1, 8)));
  if (columns > 0 && chance(rng, 0.5)) {
    std::vector<VertexWeight> weights;
    // Only vertices 0 to columns get a weight, so the others are not in the group. Weights run
    // from -0.5 to 1.5 to go past both ends of the usual 0 to 1.
    for (std::uint32_t v = 0; v < static_cast<std::uint32_t>(columns + 1); ++v) {
      weights.push_back({v, std::uniform_real_distribution<float>(-0.5f, 1.5f)(rng)});
    }
    addVertexGroup(arena, scalp, u8"G", weights);
  }
  const Ref<host::Object> strip = makeMeshObject(arena, u8"Strips", {});
  const IdProps group = IdProps(arena, strip).addGroup(u8"pp毛发o");
  SettingValues values = stripBuildSettings();
  const std::vector<Strand> hairs = strands(rng);
  std::int32_t hairCount = static_cast<std::int32_t>(hairs.size());
  // The setting may now disagree with the strands really present, in either direction, and may be
  // negative or huge.
  if (chance(rng, 0.15)) hairCount = count(rng, 40);
  values.emplace_back(u8"ip毛发数", hairCount);
  // Settings at and beyond their bounds; the names live as long as values.
  std::vector<std::u8string> names;
  // The entries in values are given these strings, so they must not move. At most one name per
  // range is added, so this reserve covers them all; without it a growing vector would relocate
  // its short strings together with their characters.
  names.reserve(hair::settingRanges().size());
  for (const hair::SettingRange& range : hair::settingRanges()) {
    if (!chance(rng, 0.3)) continue;
    names.push_back(utf8Of(range.name));
    values.emplace_back(names.back(), settingValue(rng, range));
  }
  for (const char8_t* flag : {u8"bp三角形", u8"bp删除相近毛", u8"bp随机方向", u8"bp平滑Λ", u8"bp夹角精减", u8"bp要子级",
                              u8"bp毛seg数变了", u8"bp分段数超过毛点"}) {
    if (chance(rng, 0.3)) values.emplace_back(flag, chance(rng, 0.5) ? 1 : 0);
  }
  // Later entries win: addSettings keeps the first of a name, so put them first.
  std::reverse(values.begin(), values.end());
  // Keeps the first entry of each name. Since the list was reversed just before, that is the one
  // added last, so a drawn value replaces the default from stripBuildSettings.
  SettingValues unique;
  for (const auto& v : values) {
    if (std::none_of(unique.begin(), unique.end(), [&](const auto& u) { return u.first == v.first; })) unique.push_back(v);
  }
  addSettings(group, unique);
  for (const auto& [name, value] : unique) {
    // A later entry of the same name may have replaced the count stored above. hairCount has to
    // follow the value that was really kept, because the size of the index arrays further down
    // depends on it.
    if (name == u8"ip毛发数") hairCount = static_cast<std::int32_t>(value);
  }
  // The group name is stored whether or not the scalp was given a group G, so the weighted paths
  // also run against a group that does not exist.
  if (chance(rng, 0.2)) group.addString(u8"sp权栋", u8"G");
  if (chance(rng, 0.2)) group.addString(u8"sp权seg", chance(rng, 0.5) ? u8"G" : u8"");
  if (chance(rng, 0.1)) group.addString(u8"sp权remove", u8"G");

  const Ref<host::ParticleSystem> system = makeHairSystem(arena, hairs);
  // Counts the library can tell from the arrays: none beyond what is there.
  if (chance(rng, 0.05)) {
    // The minimum keeps the count at or below the number of particles laid out. Zero and negative
    // counts remain possible, and those a reader can recognise from the record alone.
    system.set(F::ParticleSystem::totpart, std::min(count(rng, static_cast<int>(hairs.size())),
                                                    static_cast<std::int32_t>(hairs.size())));
  }
  if (!hairs.empty() && chance(rng, 0.05)) {
    const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
    // Always ends at zero or below. A positive count other than the true one would have the
    // library read keys that are not there, and nothing in the record would show it.
    particles.at(0).set(F::ParticleData::totkey, std::min(count(rng, 1), std::int32_t{0}));
  }
  // The child paths are drawn apart from the parents, so their number and shapes are unrelated to
  // them.
  if (chance(rng, 0.1)) addChildPaths(arena, system, strands(rng));

  const std::uint64_t sc = scalp.addr(), h = strip.addr(), p = system.addr();
  // The count passed as an argument differs from the stored setting in some cases, so the calls
  // that take it cannot count on the two being equal.
  std::int32_t argument = chance(rng, 0.8) ? hairCount : count(rng, 40);
  Δ灬G();
  Δinit状态发0(h, p);
  Δ〇G(p);
  Δ凷V发(p);
  fΔ创建粒子毛发1(h, p);
  iΔ毛点数Max(h, p, chance(rng, 0.2) ? 1 : 0);
  if (chance(rng, 0.3)) ΔΔ毛发权栋数(sc, h, p, between(rng, -2, 4));
  if (chance(rng, 0.3)) ΔΔ毛发权seg(sc, h, p, between(rng, -2, 4));
  if (chance(rng, 0.2)) iΔΔ权重面ξ忽略(sc, chance(rng, 0.5) ? "G" : "");
  Δ毛发点数面数2(sc, h, p, chance(rng, 0.3) ? 1 : 0);
  // Runs only if the check just before returns nonzero, which makes the two a pair to be moved
  // together.
  if (bΔV毛序V检测ξ面lastG是空0(p) != 0) Δ初始化V毛序V检测ξ面lastG3(argument, 0, p);
  Δ毛得最近头皮面ξlast3_0(sc, p, 0, argument, 0, chance(rng, 0.2) ? coordinate(rng, 2) : 0.0f, 1);
  if (chance(rng, 0.1)) Δ选择相近毛(sc, p, coordinate(rng, 1));

  // The index arrays hold five entries for each hair the build can make
  // (the hair count, at most the system's parents or children), exactly.
  const auto systemHairs = static_cast<std::size_t>(std::max({iΔ多少根毛卩(p, 0), iΔ多少根毛卩(p, 1), 0}));
  // Takes the smaller of the two counts. Ten parents, no children and a setting of 40 give 10
  // hairs, so room is 5 * 10 * 4 = 200 bytes. A negative setting counts as 0 and is then raised to
  // 1, so that the guarded blocks are not of size zero.
  const std::size_t held =
      std::max<std::size_t>(1, std::min(systemHairs, static_cast<std::size_t>(std::max(hairCount, 0))));
  const std::size_t room = 5 * held * sizeof(std::int32_t);
  GuardedMemory roots(room), tips(room), first(room), second(room);
  // The export takes its last two index lists through one array of two pointers, each of which
  // leads to a block of its own with its own guard.
  std::int32_t* rows[2] = {reinterpret_cast<std::int32_t*>(first.data()), reinterpret_cast<std::int32_t*>(second.data())};
  GuardedMemory countCells(4 * sizeof(std::int32_t));
  auto* counts = reinterpret_cast<std::int32_t*>(countCells.data());
  // The four cells at the end receive the vertices, edges, loops and polygons in that order, which
  // is also the order pourAndCheck reads them in.
  ΔΔ毛发构建点面4(sc, h, p, 0, between(rng, 0, 1), between(rng, 0, 1), reinterpret_cast<std::int32_t*>(roots.data()),
                reinterpret_cast<std::int32_t*>(tips.data()), rows, &counts[0], &counts[1], &counts[2], &counts[3]);
  if (verboseG) {
    std::printf("hairs %zu, hair count %d: %d vertices, %d edges, %d loops, %d polygons\n", hairs.size(), hairCount,
                counts[0], counts[1], counts[2], counts[3]);
  }
  pourAndCheck(arena, strip, counts, hairCount);
  // A second build after a moved scalp takes the in-place path.
  if (chance(rng, 0.3)) {
    // Uses the same index arrays and count cells as the first build. They still fit, since neither
    // the settings nor the system changed in between. The result is not poured again.
    ΔΔ毛发构建点面4(sc, h, p, 0, 0, 0, reinterpret_cast<std::int32_t*>(roots.data()),
                  reinterpret_cast<std::int32_t*>(tips.data()), rows, &counts[0], &counts[1], &counts[2], &counts[3]);
  }
  // The same call that opened the sequence, made here while the arena still holds its records;
  // they go away when the function returns.
  Δ灬G();
}

// ---- Hierarchy: objects, parents, bases and the subtree exports

void hierarchyFamily(Rng& rng) {
  // Builds a tree of objects spread over one or two scenes, spoils some of its links, and makes up
  // to twelve calls on it in random order. Null objects and contexts that share cached state are
  // part of the mix, so no call may rely on a particular one before it.
  HostArena arena;
  SceneFile file = makeSceneFile(arena, between(rng, 1, 2));
  std::vector<Ref<host::Object>> objects;
  // Now and then thousands of objects: a chain, or a wide tree.
  const bool large = chance(rng, 0.05);
  const bool chain = large && chance(rng, 0.5);
  // A large case has 1000 to 5000 objects. As a chain of 5000, the last object has 4999 ancestors,
  // which is where a function that recurses over parents or children would run short of stack.
  const int n = large ? between(rng, 1000, 5000) : between(rng, 0, 60);
  for (int i = 0; i < n; ++i) {
    Ref<host::Object> parent;
    if (chain && !objects.empty()) {
      parent = objects.back();
    } else if (!objects.empty() && !chance(rng, 0.3)) {
      // Parents are drawn from objects made earlier, so the tree has no cycle at this point. The
      // first object has no parent, and about three in ten of the others in a non-chain case have
      // none either.
      parent = objects[static_cast<std::size_t>(between(rng, 0, static_cast<int>(objects.size()) - 1))];
    }
    std::string name("o");
    name += std::to_string(i);
    const int scene = between(rng, 0, static_cast<int>(file.scenes.size()) - 1);
    objects.push_back(addObject(arena, file.scenes[static_cast<std::size_t>(scene)].layer,
                                std::u8string(name.begin(), name.end()), parent));
    if (chance(rng, 0.1)) IdProps(arena, objects.back()).addInt(u8"ip隐显o", between(rng, -1, 2));
    if (chance(rng, 0.1)) objects.back().set(F::Object::restrictflag, static_cast<char>(between(rng, 0, 7)));
  }
  // Parent cycles, dead objects and looping lists.
  if (!objects.empty() && chance(rng, 0.3)) {
    const auto a = objects[static_cast<std::size_t>(between(rng, 0, n - 1))];
    const auto b = objects[static_cast<std::size_t>(between(rng, 0, n - 1))];
    // This makes a cycle when b is a itself or one of its descendants; otherwise a has just moved
    // to another parent.
    a.set(F::Object::parent, b.addr());
  }
  if (!objects.empty() && chance(rng, 0.1)) host::idOf(objects[0]).set(F::ID::us, std::int32_t{0});
  if (chance(rng, 0.1)) loopList(file.scenes[0].layer.fieldAddr(F::ViewLayer::object_bases));

  const std::uint64_t context = file.context.addr();
  // Gives the address of a random object, or 0 when there are none and once in twenty calls
  // besides. The empty test has to come first, because between cannot draw from 0 to -1.
  const auto any = [&]() -> std::uint64_t {
    if (objects.empty() || chance(rng, 0.05)) return 0;
    return objects[static_cast<std::size_t>(between(rng, 0, n - 1))].addr();
  };
  SetMain(context);
  for (int call = between(rng, 1, 12); call > 0; --call) {
    switch (between(rng, 0, 11)) {
      case 0: 凷o(context); break;
      case 1: 重凷o(context); break;
      case 2: 凷Base(context, between(rng, 0, 1)); break;
      case 3: {
        // Three zeroed words stand for an empty vector that the export fills. The caller owns the
        // storage whose start lands in the first word and frees it with operator delete, which
        // does nothing when the word is still 0.
        std::uint64_t slot[3] = {};
        VoPushChild(slot, any(), between(rng, 0, 1));
        ::operator delete(reinterpret_cast<void*>(slot[0]));
        break;
      }
      case 4: iΔ有无效物pare(any()); break;
      case 5: {
        // Exactly the two int cells the call may write; a third would meet the guard.
        GuardedMemory cells(2 * sizeof(std::int32_t));
        显子数(any(), context, 0, reinterpret_cast<std::int32_t*>(cells.data()));
        break;
      }
      case 6: 隐显o属性(any(), context, between(rng, -1, 2), between(rng, 0, 1), between(rng, 0, 1)); break;
      case 7:
        Θ(any(), context, between(rng, 0, 1), between(rng, 0, 1), between(rng, 0, 1), between(rng, 0, 1), between(rng, 0, 1));
        break;
      case 8: {
        const auto object = any();
        // The base is looked up in the first scene's layer even when the object was added to
        // another scene. A null object gets a null base without a lookup.
        const Ref<host::Base> base = object != 0 ? baseOf(file.scenes[0].layer, Ref<host::Object>(object)) : Ref<host::Base>();
        outline_delete_hierarchy(0, file.scenes[0].scene.addr(), base.addr());
        break;
      }
      case 9: {
        std::uint64_t slot[3] = {};
        selected_objects(slot, context);
        ::operator delete(reinterpret_cast<void*>(slot[0]));
        break;
      }
      case 10: i凷空o(context, any()); break;
      default: ΔΔ灬父子层级SLIB(); break;
    }
  }
  // Called once more at the end, whatever the drawn calls were, while the arena and its objects
  // still exist.
  ΔΔ灬父子层级SLIB();
}

// ---- ID properties and the stored name

void propertyFamily(Rng& rng) {
  // Fills a scene's ID properties with drawn names, replaces the data of some string properties
  // with guarded bytes, and then queries properties and the stored name. The replaced data has to
  // outlive the calls, which is why its owner is declared before them at function level.
  HostArena arena;
  const Viewport view = makeViewport(arena);
  const IdProps top(arena, view.scene);
  if (chance(rng, 0.7)) top.addInt(u8"ip属性检测s", between(rng, -3, 3));
  std::vector<Ref<host::IDProperty>> texts;
  for (int i = between(rng, 0, 12); i > 0; --i) {
    // Names may repeat, since short draws often give the same piece, so one group can hold two
    // properties of the same name and of different types. An empty name is skipped.
    const std::string name = text(rng, 63);
    if (name.empty()) continue;
    const std::u8string u8name(name.begin(), name.end());
    if (chance(rng, 0.5)) {
      texts.push_back(top.addString(u8name, std::u8string(u8name)));
    } else {
      top.addInt(u8name, between(rng, -5, 5));
    }
  }
  // String data of exactly its stated length against the guard, some without
  // the terminator the length promises.
  std::vector<std::unique_ptr<GuardedMemory>> data;
  // The length counts every byte of the block, with the terminator if there is one. With a length
  // of 5 and no terminator the block is five times 'x' and then the guard, so a reader that
  // searches for the NUL and ignores the length runs into it.
  for (const auto& t : texts) {
    if (!chance(rng, 0.5)) continue;
    const int len = between(rng, 1, 16);
    // The records keep raw addresses into these blocks. Each block sits behind its own pointer, so
    // a growing vector does not move it.
    data.push_back(std::make_unique<GuardedMemory>(static_cast<std::size_t>(len), 'x'));
    if (chance(rng, 0.5)) data.back()->bytes()[len - 1] = '\0';
    t.set(F::IDProperty::data_pointer, reinterpret_cast<addr_t>(data.back()->data()));
    t.set(F::IDProperty::len, static_cast<std::int32_t>(len));
  }
  if (chance(rng, 0.1)) loopList(top.ref().fieldAddr(F::IDProperty::data_group));
  const std::uint64_t context = view.context.addr();
  // The export takes the address of a cell that holds the group's address, not the address itself,
  // and now and then a null in place of the cell.
  host::addr_t slot = top.ref().addr();
  for (int call = between(rng, 1, 10); call > 0; --call) {
    switch (between(rng, 0, 5)) {
      case 0: i1属性(context); break;
      case 1: i〇属性(context); break;
      case 2: i属性检测(context); break;
      case 3: {
        const std::string name = text(rng, 70);
        // The block ends right behind the terminator, so a read beyond it is caught whatever the
        // length of the name. Names of up to 70 bytes also go past the 63 used for the stored
        // properties.
        GuardedMemory exact(name.size() + 1);
        std::memcpy(exact.data(), name.c_str(), name.size() + 1);
        卩属性(exact.bytes(), reinterpret_cast<std::uint64_t>(chance(rng, 0.1) ? nullptr : &slot));
        break;
      }
      case 4: {
        // Names run up to 300 bytes, far more than the 64 that GetNameS is given below, so storing
        // and reading back has to shorten them.
        const std::string name = text(rng, 300);
        GuardedMemory exact(name.size() + 1);
        std::memcpy(exact.data(), name.c_str(), name.size() + 1);
        SetNameS(exact.bytes());
        break;
      }
      default: {
        GuardedMemory out(64);
        GetNameS(out.bytes());
        // strnlen returns 64 only if none of the 64 bytes is a NUL. A text of 63 bytes and its
        // terminator still passes.
        if (strnlen(out.bytes(), 64) == 64) fail("GetNameS left its buffer without a terminator");
        break;
      }
    }
  }
}

// ---- Mesh queries

void meshFamily(Rng& rng) {
  // Queries one mesh object whose counts, type, matrix or positions may be damaged. The shape
  // stays at hand as the truth about how long the arrays really are, since the count in the record
  // can no longer be used for that.
  HostArena arena;
  MeshShape shape;
  switch (between(rng, 0, 3)) {
    case 0: shape = gridShape(between(rng, 0, 6), between(rng, 0, 6)); break;
    case 1: shape = fanShape(between(rng, 0, 12)); break;
    case 2: shape = polygonShape(between(rng, 0, 9)); break;
    // Leaves the shape without vertices and faces, so an empty mesh is queried as well.
    default: break;
  }
  for (Vec3& p : shape.positions) {
    if (chance(rng, 0.05)) p = point(rng, 1e30f);
  }
  const Ref<host::Object> object = makeMeshObject(arena, u8"M", shape);
  const Ref<host::Mesh> mesh(object.get(F::Object::data));
  if (chance(rng, 0.2)) addLoopUVs(arena, mesh);
  // The inner maximum keeps the negation in range, because -INT32_MIN does not fit an int32. A
  // drawn 3 becomes -4 and a drawn 0 becomes -1.
  if (chance(rng, 0.1)) mesh.set(F::Mesh::totvert, lessOne(-std::max(count(rng, 3), -INT32_MAX)));
  // A count of zero or more becomes -1, whatever it was.
  if (chance(rng, 0.1)) mesh.set(F::Mesh::totpoly, std::min(mesh.get(F::Mesh::totpoly), std::int32_t{0}) - 1);
  if (chance(rng, 0.05)) object.set(F::Object::type, static_cast<std::int16_t>(between(rng, -1, 30)));
  // The identity with NaN in its first cell, so anything computed through the object's matrix can
  // turn non-finite.
  if (chance(rng, 0.05)) setWorldMatrix(object, {kNaN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const std::uint64_t o = object.addr();
  const int vertices = std::max(0, static_cast<int>(shape.positions.size()));
  for (int call = between(rng, 1, 8); call > 0; --call) {
    switch (between(rng, 0, 5)) {
      case 0: i面数(o); break;
      case 1: i三角面数(o); break;
      case 2: {
        // Compares with the shape rather than testing for a negative number: the buffer below has
        // room for the shape's vertices, and the call is skipped whenever the record says anything
        // else.
        if (mesh.get(F::Mesh::totvert) != vertices) break;  // sized by the caller from the mesh's count
        GuardedMemory out(std::max<std::size_t>(1, static_cast<std::size_t>(vertices) * 3 * sizeof(float)));
        mv_Lf3(o, between(rng, 0, 1), reinterpret_cast<float*>(out.data()));
        break;
      }
      case 3: {
        GuardedMemory out(16 * sizeof(float));
        // The export reads the object's address from a cell, so the cell itself is valid even when
        // it holds 0.
        const std::uint64_t cell = chance(rng, 0.1) ? 0 : o;
        o_f16(&cell, reinterpret_cast<float*>(out.data()));
        break;
      }
      case 4: GetUV(mesh.addr(), between(rng, 0, 1)); break;
      default: 凵meshG凸(); break;
    }
  }
  // Made once more at the end of the case, before the arena with the mesh goes away.
  凵meshG凸();
}

// ---- View projection on the bound 3D view

// A 3D view with a drawn region of any size its corners can hold, looking
// at the origin from anywhere, now and then through a matrix gone wild.
Viewport randomViewport(Rng& rng, HostArena& arena) {
  const Viewport view = makeViewport(arena);
  // Held to 2^30 either way so that the far corner fits an int: an origin of 5 and an extent of
  // 1073741824 give 1073741829, well under INT32_MAX. Negative and zero extents stay in.
  const auto extent = [&](int usual) { return std::clamp(count(rng, usual), -(1 << 30), 1 << 30); };
  setRegionRect(view.region, between(rng, -5, 5), between(rng, -5, 5), extent(1920), extent(1080));
  Mat4 projection = chance(rng, 0.5) ? perspectiveProjection(0.8f, 1.5f, 0.01f, 100.0f)
                                     : orthographicProjection(4.0f, 3.0f, -100.0f, 100.0f);
  Mat4 viewmat = lookAt({coordinate(rng, 10), coordinate(rng, 10), coordinate(rng, 10)}, {0, 0, 0}, {0, 0, 1});
  // The choice between the two matrices is made once, before the loop, and yields the matrix
  // itself and not a copy, so the writes reach what setViewMatrices is given. On average one or
  // two of its sixteen cells change.
  for (float& m : chance(rng, 0.2) ? projection : viewmat) {
    if (chance(rng, 0.1)) m = coordinate(rng, 1e20f);
  }
  // The kind of view is drawn apart from the projection, so a record may call itself one kind and
  // hold the matrix of another.
  setViewMatrices(view.view, viewmat, projection, static_cast<ViewKind>(between(rng, 0, 2)));
  return view;
}

void viewFamily(Rng& rng) {
  // Projects between the region and the scene through a drawn view. In one case of ten the context
  // is not handed to SetMain here, and in three of ten the window gets no event position, so the
  // exports also meet a view that was only partly set up.
  HostArena arena;
  const Viewport view = randomViewport(rng, arena);
  if (chance(rng, 0.7)) setEventPosition(arena, view.window, count(rng, 2000), count(rng, 2000));
  const std::uint64_t context = view.context.addr();
  if (chance(rng, 0.9)) SetMain(context);
  for (int call = between(rng, 1, 6); call > 0; --call) {
    // Fresh blocks for each call, so an overrun belongs to the call just made and no result is
    // carried into the next one.
    GuardedMemory a(3 * sizeof(float)), b(3 * sizeof(float)), mouse(2 * sizeof(std::int32_t)), m16(16 * sizeof(float));
    const float depth[3] = {coordinate(rng, 10), coordinate(rng, 10), coordinate(rng, 10)};
    const std::int32_t at[2] = {count(rng, 2000), count(rng, 2000)};
    switch (between(rng, 0, 4)) {
      case 0: region_2d_to_vector_3d(context, reinterpret_cast<float*>(a.data())); break;
      case 1:
        region_2d_to_location_3d(context, depth, reinterpret_cast<float*>(a.data()), reinterpret_cast<float*>(b.data()),
                                 reinterpret_cast<std::int32_t*>(mouse.data()));
        break;
      case 2:
        Δ鼠镜位(context, at, reinterpret_cast<float*>(a.data()), reinterpret_cast<float*>(m16.data()), coordinate(rng, 100));
        break;
      case 3:
        // The two cells of mouse are four bytes each, so the block used for two ints in the case
        // above serves here as two floats.
        location_3d_to_region_2d凸(view.region.addr(), view.view.addr(), depth, reinterpret_cast<float*>(mouse.data()));
        break;
      default: b凷rv3d(context, between(rng, 0, 1)); break;
    }
  }
}

// ---- Bone roll, bone matrices and chain alignment

// n floats against the guard, drawn as coordinates.
std::unique_ptr<GuardedMemory> floats(Rng& rng, std::size_t n, float scale) {
  auto memory = std::make_unique<GuardedMemory>(n * sizeof(float));
  auto* values = reinterpret_cast<float*>(memory->data());
  // Blocks used for output start with these values too. A result that an export did not write is
  // then arbitrary rather than a plausible 0.
  for (std::size_t i = 0; i < n; ++i) values[i] = coordinate(rng, scale);
  return memory;
}

// Needs a block that exists. The as template further down, which names its type, is the one that
// turns a missing block into a null pointer.
float* as(const std::unique_ptr<GuardedMemory>& memory) { return reinterpret_cast<float*>(memory->data()); }

// Builds a pose chain and an edit chain over the same joints, damages the finished records, and
// then runs roll, matrix and alignment exports on them. The damage comes after the builders
// because they are given only sound joints. Later calls in a case work on whatever pose earlier
// ones left.
void armatureFamily(Rng& rng) {
  HostArena arena;
  // Sound joints for the builders, damaged afterwards: bones of no length,
  // joints not finite. Four or five joints: three bones at least.
  std::vector<Vec3> joints;
  for (int i = between(rng, 4, 5); i > 0; --i) {
    // Joint 0 lies at y = 1, joint 1 at y = 2 and so on. Neighbours are therefore at least 1
    // apart, however the other two coordinates fall, and no bone starts out without length.
    const float step = static_cast<float>(joints.size()) + 1.0f;
    joints.push_back({std::uniform_real_distribution<float>(-1, 1)(rng), step, std::uniform_real_distribution<float>(-1, 1)(rng)});
  }
  const std::vector<Ref<host::bPoseChannel>> pose = makePoseChain(arena, joints);
  const std::vector<Ref<host::EditBone>> edit = makeEditChain(arena, joints);
  const auto damage = [&](float* head, float* tail) {
    // Copying the head onto the tail gives a bone of length 0. The line after it may then change
    // one coordinate of the head, so both kinds of damage can meet in one bone.
    if (chance(rng, 0.1)) std::memcpy(tail, head, 3 * sizeof(float));
    if (chance(rng, 0.05)) head[between(rng, 0, 2)] = coordinate(rng, 1e30f);
  };
  for (const auto& c : pose) damage(c.ptr(F::bPoseChannel::pose_head), c.ptr(F::bPoseChannel::pose_tail));
  for (const auto& e : edit) damage(e.ptr(F::EditBone::head), e.ptr(F::EditBone::tail));
  if (chance(rng, 0.1)) pose[0].set(F::bPoseChannel::bone, addr_t{0});
  const Ref<host::Object> armature = makeArmatureObject(arena, u8"Armature", kIdentity);
  if (chance(rng, 0.3)) {
    Mat4 m;
    // Half the cells are zero on average, so many of these matrices have no inverse, and a few
    // hold values that are not finite.
    for (float& v : m) v = chance(rng, 0.5) ? 0.0f : coordinate(rng, 3);
    setWorldMatrixAlone(armature, m);
  }
  // The remainder keeps the index inside the chain. Five joints give four bones and channel(3) is
  // the last of them; four joints give three, and channel(3) wraps round to the first.
  const auto channel = [&](int i) { return pose[static_cast<std::size_t>(i) % pose.size()].addr(); };
  for (int call = between(rng, 1, 8); call > 0; --call) {
    switch (between(rng, 0, 9)) {
      case 0: {
        const auto m = floats(rng, 9, 1), vec = floats(rng, 3, 1), roll = floats(rng, 1, 1);
        mat3_to_vec_roll_EXP(as(m), as(vec), as(roll));
        break;
      }
      case 1: {
        const auto m = floats(rng, 9, 1), vec = floats(rng, 3, 1), roll = floats(rng, 1, 1);
        f33_axis丶roll(as(m), as(vec), as(roll));
        break;
      }
      case 2: fΔ计算pb骨roll(channel(between(rng, 0, 3))); break;
      case 3: {
        const auto m = floats(rng, 9, 1);
        // The bone may be null here, since the damage above takes it away from the first channel
        // in one case of ten. Its address is then passed as 0.
        const Ref<host::Bone> bone(pose[0].get(F::bPoseChannel::bone));
        Δ应用pb骨roll(as(m), bone.addr());
        break;
      }
      case 4: {
        const auto out = floats(rng, 9, 1);
        Δ得pb骨bone_mat(channel(between(rng, 0, 3)), as(out));
        break;
      }
      case 5: {
        const auto source = floats(rng, 16, 4), inverse = floats(rng, 16, 1);
        ΔΔ反转f44一为f44二(as(source), as(inverse));
        break;
      }
      case 6: Δ逆矩阵(armature.addr()); break;
      case 7: Δ一pb骨对齐世界(channel(between(rng, 0, 3))); break;
      case 8:
        if (chance(rng, 0.5)) {
          Δ二pb骨对齐地面(channel(0), channel(1));
        } else {
          Δ三pb骨对齐(0, 0, channel(0), channel(1), channel(2));
        }
        break;
      default: {
        const std::string axis = chance(rng, 0.5) ? "-X" : text(rng, 3);
        GuardedMemory exact(axis.size() + 1);
        std::memcpy(exact.data(), axis.c_str(), axis.size() + 1);
        // Uses the first three edit bones directly, which is why the chain must not be built from
        // fewer than four joints. The axis text is sometimes "-X" and otherwise up to three
        // arbitrary bytes, possibly none.
        Δ3eb骨对齐roll(edit[0].addr(), edit[1].addr(), edit[2].addr(), exact.bytes());
        break;
      }
    }
  }
}

// ---- The context binding and the frame exports

void contextFamily(Rng& rng) {
  // Takes single records out of a context and then asks for the binding, the differences, the
  // version and the frame data in random order. The records are removed before the first call and
  // stay removed for the whole case.
  HostArena arena;
  const Viewport view = makeViewport(arena);
  // Contexts without some of their records, a view-layer name that names
  // no layer or fills its field, a looping list of scenes.
  if (chance(rng, 0.2)) view.context.set(F::bContext::data_scene, addr_t{0});
  if (chance(rng, 0.2)) view.context.set(F::bContext::wm_window, addr_t{0});
  if (chance(rng, 0.1)) view.context.set(F::bContext::data_main, addr_t{0});
  if (chance(rng, 0.1)) view.context.set(F::bContext::wm_region, addr_t{0});
  // Writes 64 bytes without a terminator, so the name must be compared within the length of its
  // field.
  if (chance(rng, 0.2)) std::memset(view.window.ptr(F::wmWindow::view_layer_name), 'v', 64);
  if (chance(rng, 0.1)) addScene(arena, view.main, u8"Second");
  if (chance(rng, 0.1)) loopList(view.main.fieldAddr(F::Main::scenes));
  const std::uint64_t context = chance(rng, 0.05) ? 0 : view.context.addr();
  for (int call = between(rng, 1, 8); call > 0; --call) {
    switch (between(rng, 0, 5)) {
      case 0: SetMain(context); break;
      case 1: iDiffMain(context); break;
      case 2: iDiffScene(context); break;
      case 3: {
        // The same arrangement as in the hierarchy family: an empty vector in three words, whose
        // storage the caller frees afterwards.
        std::uint64_t slot[3] = {};
        bl版本(slot, context);
        ::operator delete(reinterpret_cast<void*>(slot[0]));
        break;
      }
      case 4: iGetData(); break;
      default: b凷rv3d(context, between(rng, 0, 1)); break;
    }
  }
}

// ---- Overlay draw lists, their projection and the node-editor overlay

namespace ov = sl::overlay;

// A list size as the add-on may pass one: mostly small, sometimes at or
// beyond the list limit, or below 1.
std::int32_t listSize(Rng& rng) {
  // The last entry is one more than the list limit, the smallest size that goes beyond it, and the
  // two ends of the int range test the comparison itself.
  static constexpr std::int32_t kEdges[] = {0, -1, 1, 2, 5000, INT32_MAX, INT32_MIN, ov::kMaxListEntries + 1};
  if (chance(rng, 0.85)) return between(rng, 0, 12);
  return pick(rng, std::span<const std::int32_t>(kEdges));
}

// What a native caller may leave in a list it fills: entries with points
// out of shape or not finite, fewer entries than defined, a draw count at
// and beyond the list's length.
void damageEntries(Rng& rng, ov::EntryList& entries, std::int32_t& drawCount) {
  // The new size lies between 0 and the present one, so this only shortens the list, while its
  // defined capacity stays as it was.
  if (!entries.empty() && chance(rng, 0.2)) entries.resize(static_cast<std::size_t>(between(rng, 0, static_cast<int>(entries.size()))));
  for (ov::PointList& entry : entries) {
    // An entry may end up with 0 to 6 points whatever its kind needs, so a reader has to test the
    // length of each entry and not only that of the list.
    if (chance(rng, 0.1)) entry.resize(static_cast<std::size_t>(between(rng, 0, 6)));
    for (float3& p : entry) {
      if (chance(rng, 0.7)) p = {coordinate(rng, 5), coordinate(rng, 5), coordinate(rng, 5)};
    }
  }
  // With three entries the usual draw is -1 to 5, so the count is negative, right, or up to two
  // past the end. It is drawn after the list was shortened and refers to the new length.
  drawCount = chance(rng, 0.8) ? between(rng, -1, static_cast<int>(entries.size()) + 2) : count(rng, 4);
}

void damagePoints(Rng& rng, ov::DrawPoints& points) {
  if (!points.dots.empty() && chance(rng, 0.2)) points.dots.resize(static_cast<std::size_t>(between(rng, 0, static_cast<int>(points.dots.size()))));
  for (float3& p : points.dots) p = {coordinate(rng, 5), coordinate(rng, 5), coordinate(rng, 5)};
  points.dotCount = chance(rng, 0.8) ? between(rng, -1, static_cast<int>(points.dots.size()) + 2) : count(rng, 4);
  damageEntries(rng, points.markers, points.markerCount);
}

void damageLines(Rng& rng, ov::DrawLines& lines) {
  damageEntries(rng, lines.segments, lines.segmentCount);
  damageEntries(rng, lines.polylines, lines.polylineCount);
}

// Labels (numbers and texts) as a native caller fills them: a position and
// a colour each, texts with their bytes and anchors.
void fillLabels(Rng& rng, ov::OverlayLists& lists) {
  // One n sizes the entries, the bytes and the anchors alike, so those stay in step with each
  // other. What disagrees is the count drawn at the end, from -1 to two more than n.
  const int n = between(rng, 0, 6);
  lists.numbers.entries.assign(static_cast<std::size_t>(n), ov::PointList(2));
  lists.texts.entries.assign(static_cast<std::size_t>(n), ov::PointList(2));
  lists.texts.texts.clear();
  lists.texts.anchors.assign(static_cast<std::size_t>(n), float3{0, 0, 0});
  for (int i = 0; i < n; ++i) {
    for (ov::EntryList* entries : {&lists.numbers.entries, &lists.texts.entries}) {
      (*entries)[static_cast<std::size_t>(i)][0] = {coordinate(rng, 5), coordinate(rng, 5), coordinate(rng, 5)};
    }
    // Up to 90 bytes, where projectLabels offers slots of 64, so long labels have to be cut and
    // still end in a NUL there.
    lists.texts.texts.push_back(text(rng, 90));
  }
  lists.numbers.count = between(rng, -1, n + 2);
  lists.texts.count = between(rng, -1, n + 2);
}

// A native caller's fill of one of the lists the definitions sized.
void fillLists(Rng& rng, ov::OverlayLists& lists) {
  // Writes straight into the library's own lists, as a native caller does, so the damage stays for
  // the later calls of the case until something defines or empties the list again.
  switch (between(rng, 0, 6)) {
    case 0: damagePoints(rng, lists.mainPoints); break;
    case 1: damageLines(rng, lists.mainLines); break;
    case 2: damageEntries(rng, lists.triangles.entries, lists.triangles.count); break;
    case 3: damageEntries(rng, lists.quads.entries, lists.quads.count); break;
    case 4: damageEntries(rng, lists.faces.entries, lists.faces.count); break;
    case 5: {
      // Relies on curveSets holding kCurveSets elements; circleSets and kCircleSets pair up in the
      // same way below.
      ov::CurveSet& set = lists.curveSets[static_cast<std::size_t>(between(rng, 0, ov::kCurveSets - 1))];
      damagePoints(rng, set.points);
      damageLines(rng, set.lines);
      break;
    }
    default: {
      ov::CircleSet& set = lists.circleSets[static_cast<std::size_t>(between(rng, 0, ov::kCircleSets - 1))];
      damagePoints(rng, set.points);
      damageLines(rng, set.lines);
      break;
    }
  }
  if (chance(rng, 0.3)) fillLabels(rng, lists);
}

// A caller's vertex buffer of one entry of `floatsPerEntry` per list entry:
// the list's defined capacity, or its length where that is more. Now and then
// no buffer at all.
struct EntryBuffer {
  std::unique_ptr<GuardedMemory> memory;
  float* data() const { return memory ? reinterpret_cast<float*>(memory->data()) : nullptr; }
};

EntryBuffer entryBuffer(Rng& rng, std::int32_t capacity, std::size_t length, std::size_t floatsPerEntry) {
  if (chance(rng, 0.05)) return {};
  // Sized for the larger of the two counts, since a list can be longer than its definition. A
  // capacity of 5 and a length of 3 with 2 floats an entry give 5 entries, or 40 bytes. A negative
  // capacity counts as 0, and one entry is the least.
  const std::size_t entries = std::max<std::size_t>({1, length, static_cast<std::size_t>(std::max(capacity, 0))});
  return {std::make_unique<GuardedMemory>(entries * floatsPerEntry * sizeof(float))};
}

// Entry sizes in floats (overlay/caller_entries.h).
constexpr std::size_t kDotFloats = 2, kSegmentFloats = 4, kPolylineFloats = 8, kTriangleFloats = 16,
                      kMarkerFloats = 16, kQuadFloats = 20, kFaceFloats = 20, kLabelFloats = 8, kTextSlot = 64;

// Count and colour cells: n of them against the guard, or none.
std::unique_ptr<GuardedMemory> cells(Rng& rng, std::size_t bytes) {
  // A missing block stands for a caller that passes null for its counts or colours.
  if (chance(rng, 0.05)) return nullptr;
  return std::make_unique<GuardedMemory>(bytes);
}
template <class T>
T* as(const std::unique_ptr<GuardedMemory>& memory) {
  return memory ? reinterpret_cast<T*>(memory->data()) : nullptr;
}

// Prepares output for the main lists and projects them through one of two exports. Both are given
// the same dots, segments and polylines; the second leaves out triangles, quads and faces and
// writes its counts by slot.
void projectMain(Rng& rng, const ov::OverlayLists& lists) {
  const auto& p = lists.mainPoints;
  const auto& l = lists.mainLines;
  const auto dots = entryBuffer(rng, p.dotCapacity, p.dots.size(), kDotFloats);
  const auto segments = entryBuffer(rng, l.segmentCapacity, l.segments.size(), kSegmentFloats);
  const auto polylines = entryBuffer(rng, l.polylineCapacity, l.polylines.size(), kPolylineFloats);
  const auto triangles = entryBuffer(rng, lists.triangles.capacity, lists.triangles.entries.size(), kTriangleFloats);
  const auto quads = entryBuffer(rng, lists.quads.capacity, lists.quads.entries.size(), kQuadFloats);
  const auto faces = entryBuffer(rng, lists.faces.capacity, lists.faces.entries.size(), kFaceFloats);
  // One count for each of the six lists. The twelve colour floats are three colours of four,
  // starting at 0, 4 and 8.
  const auto counts = cells(rng, 6 * sizeof(std::int32_t));
  const auto colours = cells(rng, 12 * sizeof(float));
  auto* c = as<std::int32_t>(counts);
  auto* k = as<float>(colours);
  // Adding an offset to a null base would make a small address that no longer tests as null. A
  // missing block has to arrive as null in every argument cut from it, so the test is made here.
  const auto at = [](auto* base, int i) { return base != nullptr ? base + i : nullptr; };
  if (chance(rng, 0.5)) {
    下上画bl(at(c, 0), dots.data(), at(k, 0), at(c, 1), segments.data(), at(k, 4), at(c, 2), polylines.data(), at(k, 8),
            at(c, 3), triangles.data(), at(c, 4), quads.data(), at(c, 5), faces.data());
  } else {
    // Slots 0 to 3 fit the block of counts below; the negative ones have no place in it and should
    // lead to no write.
    const int slot = chance(rng, 0.9) ? between(rng, 0, 3) : between(rng, -3, -1);
    // Three groups of four ints, one group for each list, starting at 0, 4 and 8, with one int for
    // each slot.
    const auto slotCounts = cells(rng, 3 * 4 * sizeof(std::int32_t));
    auto* sc = as<std::int32_t>(slotCounts);
    下上画1丅一乛(slot, at(sc, 0), dots.data(), at(k, 0), at(sc, 4), segments.data(), at(k, 4), at(sc, 8),
               polylines.data(), at(k, 8));
  }
}

void projectCurves(Rng& rng, const ov::OverlayLists& lists) {
  std::vector<EntryBuffer> dots, polylines;
  // The call below names four elements of each vector, so there have to be at least four curve
  // sets.
  for (const ov::CurveSet& set : lists.curveSets) {
    dots.push_back(entryBuffer(rng, set.points.dotCapacity, set.points.dots.size(), kDotFloats));
    polylines.push_back(entryBuffer(rng, set.lines.polylineCapacity, set.lines.polylines.size(), kPolylineFloats));
  }
  const auto segments = entryBuffer(rng, lists.mainLines.segmentCapacity, lists.mainLines.segments.size(), kSegmentFloats);
  const auto faces = entryBuffer(rng, lists.faces.capacity, lists.faces.entries.size(), kFaceFloats);
  // The ten counts are four for dots from 0, one for segments at 4, four for polylines from 5 and
  // one for faces at 9. The colours follow the same order without the faces, which makes nine of
  // four floats, the last starting at 32.
  const auto counts = cells(rng, 10 * sizeof(std::int32_t));
  const auto colours = cells(rng, 9 * 4 * sizeof(float));
  auto* c = as<std::int32_t>(counts);
  auto* k = as<float>(colours);
  const auto at = [](auto* base, int i) { return base != nullptr ? base + i : nullptr; };
  下上曲线画(at(c, 0), dots[0].data(), at(k, 0), dots[1].data(), at(k, 4), dots[2].data(), at(k, 8), dots[3].data(),
          at(k, 12), at(c, 4), segments.data(), at(k, 16), at(c, 5), polylines[0].data(), at(k, 20),
          polylines[1].data(), at(k, 24), polylines[2].data(), at(k, 28), polylines[3].data(), at(k, 32), at(c, 9),
          faces.data());
}

void projectCircles(Rng& rng, const ov::OverlayLists& lists) {
  std::vector<EntryBuffer> dots, segments;
  for (const ov::CircleSet& set : lists.circleSets) {
    dots.push_back(entryBuffer(rng, set.points.dotCapacity, set.points.dots.size(), kDotFloats));
    segments.push_back(entryBuffer(rng, set.lines.segmentCapacity, set.lines.segments.size(), kSegmentFloats));
  }
  // The counts are grouped, four for dots and then four for segments, while the colours alternate:
  // dots of the first set at 0, its segments at 4, dots of the second at 8, and so on up to 28.
  const auto counts = cells(rng, 8 * sizeof(std::int32_t));
  const auto colours = cells(rng, 8 * 4 * sizeof(float));
  auto* c = as<std::int32_t>(counts);
  auto* k = as<float>(colours);
  const auto at = [](auto* base, int i) { return base != nullptr ? base + i : nullptr; };
  下上圆画(at(c, 0), dots[0].data(), at(k, 0), at(c, 4), segments[0].data(), at(k, 4), dots[1].data(), at(k, 8),
         segments[1].data(), at(k, 12), dots[2].data(), at(k, 16), segments[2].data(), at(k, 20), dots[3].data(),
         at(k, 24), segments[3].data(), at(k, 28));
}

void projectLabels(Rng& rng, const ov::OverlayLists& lists) {
  const auto count = cells(rng, sizeof(std::int32_t));
  switch (between(rng, 0, 2)) {
    case 0: {
      const auto& p = lists.mainPoints;
      const auto markers = entryBuffer(rng, p.markerCapacity, p.markers.size(), kMarkerFloats);
      下上点厶画(as<std::int32_t>(count), markers.data());
      break;
    }
    case 1: {
      // Labels have no defined capacity, so 0 is passed and the length of the list alone decides
      // the size.
      const auto numbers = entryBuffer(rng, 0, lists.numbers.entries.size(), kLabelFloats);
      下上数画(as<std::int32_t>(count), numbers.data(), between(rng, 0, 1));
      break;
    }
    default: {
      const auto labels = entryBuffer(rng, 0, lists.texts.entries.size(), kLabelFloats);
      // Counted in bytes, unlike the entry sizes in floats: one slot of 64 bytes for each text,
      // and one slot even if there are no texts.
      const std::size_t slots = std::max<std::size_t>(1, lists.texts.entries.size()) * kTextSlot;
      // Zeroed beforehand, so a slot the export does not write reads as an empty text and passes
      // the check below. The same goes for the draw where the export is given null and the block
      // stays untouched.
      GuardedMemory textSlots(slots, 0);
      下上字画(as<std::int32_t>(count), labels.data(), chance(rng, 0.1) ? nullptr : textSlots.bytes(), between(rng, 0, 1));
      for (std::size_t i = 0; i < slots / kTextSlot; ++i) {
        if (strnlen(textSlots.bytes() + i * kTextSlot, kTextSlot) == kTextSlot) fail("a text slot without its terminator");
      }
      break;
    }
  }
}

void copyOut(Rng& rng, const ov::OverlayLists&) {
  switch (between(rng, 0, 4)) {
    case 0: {
      ov::DrawPoints out;
      // The destination is a fresh object owned by this case, or null once in ten draws.
      巜画点(chance(rng, 0.1) ? nullptr : &out);
      break;
    }
    case 1: {
      ov::DrawLines out;
      巜画线(chance(rng, 0.1) ? nullptr : &out);
      break;
    }
    case 2: {
      ov::DrawPolys out;
      巜画厶(chance(rng, 0.1) ? nullptr : &out);
      break;
    }
    case 3: {
      ov::DrawPolys out;
      巜画囗(chance(rng, 0.1) ? nullptr : &out);
      break;
    }
    default: {
      ov::EntryList source(static_cast<std::size_t>(between(rng, 0, 6)));
      for (ov::PointList& entry : source) {
        entry.resize(static_cast<std::size_t>(between(rng, 0, 3)));
        for (float3& p : entry) p = {coordinate(rng, 5), coordinate(rng, 5), coordinate(rng, 5)};
      }
      // The count is drawn apart from the source list, so it may be negative or far beyond the
      // entries that exist, and the export has to hold it against the list's length.
      const std::int32_t n = count(rng, 8);
      巜V段序V2一一绑彡画G(chance(rng, 0.05) ? nullptr : &n, chance(rng, 0.05) ? nullptr : &source);
      break;
    }
  }
}

// The node-editor overlay on a screen of node spaces (some damaged) and the
// small drawing helpers.
void nodeOverlayAndHelpers(Rng& rng, HostArena& arena, const Viewport& view) {
  switch (between(rng, 0, 4)) {
    case 0: {
      const Ref<host::bNodeTree> tree = makeNodeTree(arena, u8"Tree", chance(rng, 0.7) ? u8"velmor_nodes" : u8"Other");
      for (int i = between(rng, 0, 3); i > 0; --i) {
        // One space in five has no tree, and one in five claims another type than a node space
        // while its record is still that of one, so the type has to be tested before the rest is
        // used.
        addNodeSpace(arena, view.area, chance(rng, 0.7) ? u8"velmor_nodes" : u8"x", chance(rng, 0.2) ? Ref<host::bNodeTree>() : tree,
                     chance(rng, 0.8) ? kSpaceNode : static_cast<char>(between(rng, 0, 30)));
      }
      if (chance(rng, 0.1)) loopList(view.area.fieldAddr(F::ScrArea::spacedata));
      setView2D(view.region, {coordinate(rng, 100), coordinate(rng, 100), coordinate(rng, 100), coordinate(rng, 100)},
                {count(rng, 500), count(rng, 500), count(rng, 500), count(rng, 500)});
      const std::uint64_t context = chance(rng, 0.05) ? 0 : view.context.addr();
      Δ载入v2dLIB(context, between(rng, 0, 1));
      // Room for twelve ints and no more, so this is the limit for whatever the export writes
      // here.
      GuardedMemory lines(12 * sizeof(std::int32_t));
      std::int32_t written = -7;
      下上一一画2d(context, chance(rng, 0.1) ? nullptr : &written, reinterpret_cast<std::int32_t*>(lines.data()));
      break;
    }
    case 1: {
      const auto q = floats(rng, 4, 2);
      工_q(as(q));
      break;
    }
    case 2: {
      const auto rgba = floats(rng, 4, 2);
      f图点灰(as(rgba), between(rng, 0, 1));
      break;
    }
    case 3: {
      // A picture of w x h pixels of four values against the guard, read at
      // the last value of a row that still leaves four to read.
      const std::uint32_t w = static_cast<std::uint32_t>(between(rng, 1, 9)), h = static_cast<std::uint32_t>(between(rng, 1, 9));
      GuardedMemory image(w * h * 4 * sizeof(std::uint32_t), '\x5a');
      // The position counts single values, not pixels. With w = 3 a row has 12 values and the
      // first coordinate goes up to 8, so a read of four ends at value 11, the last in the row. In
      // the last row this reaches the end of the block exactly.
      const std::uint32_t position[2] = {static_cast<std::uint32_t>(between(rng, 0, static_cast<int>(4 * w) - 4)),
                                         static_cast<std::uint32_t>(between(rng, 0, static_cast<int>(h) - 1))};
      GuardedMemory out(4 * sizeof(std::uint32_t));
      图点值(reinterpret_cast<const std::uint32_t*>(image.data()), &w, position, reinterpret_cast<std::uint32_t*>(out.data()));
      break;
    }
    default: 停止仌(static_cast<std::uint8_t>(between(rng, 0, 255))); break;
  }
}

// Defines, fills, empties, projects and copies the draw lists in random order. The lists belong to
// the library and not to the arena, so one call finds what the others left, and a projection may
// meet lists that were never defined, filled past their definition or emptied just before.
void overlayFamily(Rng& rng) {
  HostArena arena;
  const Viewport view = randomViewport(rng, arena);
  if (chance(rng, 0.85)) SetMain(view.context.addr());
  ov::OverlayLists& lists = ov::overlayListsG;
  for (int call = between(rng, 1, 14); call > 0; --call) {
    switch (between(rng, 0, 11)) {
      case 0: {
        // Only the second element of each pair is drawn; the first stays 0.
        const std::int32_t a[2] = {0, listSize(rng)}, b[2] = {0, listSize(rng)}, c[2] = {0, listSize(rng)};
        py_定义画数(chance(rng, 0.05) ? nullptr : a, b, c, listSize(rng), listSize(rng), listSize(rng), listSize(rng));
        break;
      }
      case 1: {
        const std::int32_t a[2] = {0, listSize(rng)}, b[2] = {0, listSize(rng)}, c[2] = {0, listSize(rng)};
        py_定义曲线画数(a, chance(rng, 0.05) ? nullptr : b, c, listSize(rng), 0, 0, listSize(rng));
        break;
      }
      case 2:
        if (chance(rng, 0.5)) {
          py_定义V曲线画数();
        } else {
          Δ定义画圆数();
        }
        break;
      case 3: py_定义画数2d(count(rng, 10)); break;
      case 4:
      // Two of the twelve draws lead here, so the lists are filled about twice as often as most
      // other steps are taken.
      case 5: fillLists(rng, lists); break;
      case 6:
        switch (between(rng, 0, 2)) {
          // Shifted down by one so that -1 is an ordinary draw: 0 to 6 becomes -1 to 5. INT32_MIN
          // stays as it is instead of overflowing.
          case 0: 〇画(lessOne(count(rng, 6))); break;
          case 1: 〇画dr(lessOne(count(rng, 6))); break;
          default: 〇画艹dr(); break;
        }
        break;
      case 7: projectMain(rng, lists); break;
      case 8: chance(rng, 0.5) ? projectCurves(rng, lists) : projectCircles(rng, lists); break;
      case 9: projectLabels(rng, lists); break;
      case 10: copyOut(rng, lists); break;
      default: nodeOverlayAndHelpers(rng, arena, view); break;
    }
  }
  iΔ打印次数();
}

// A mesh object damaged as the mesh family damages one; `sound` tells
// whether its counts still match its arrays, so that callers may size
// buffers from them.
struct DamagedMesh {
  Ref<host::Object> object;
  Ref<host::Mesh> mesh;
  MeshShape shape;
  bool sound = true;
};

// Records damage to the counts in sound, because the arrays keep their true length and only the
// record is wrong. Damage to the type, the matrix or the positions leaves sound as it is, since
// buffers sized from the counts still fit.
DamagedMesh damagedMeshObject(Rng& rng, HostArena& arena) {
  DamagedMesh out;
  switch (between(rng, 0, 3)) {
    case 0: out.shape = gridShape(between(rng, 0, 6), between(rng, 0, 6)); break;
    case 1: out.shape = fanShape(between(rng, 0, 12)); break;
    case 2: out.shape = polygonShape(between(rng, 0, 9)); break;
    default: break;
  }
  for (Vec3& p : out.shape.positions) {
    if (chance(rng, 0.05)) p = point(rng, 1e30f);
  }
  out.object = makeMeshObject(arena, u8"M", out.shape);
  out.mesh = Ref<host::Mesh>(out.object.get(F::Object::data));
  if (chance(rng, 0.2)) addLoopUVs(arena, out.mesh);
  if (chance(rng, 0.15)) {
    std::vector<Vec3> key = out.shape.positions;
    // The shape key then has one point fewer than the mesh has vertices, so a reader cannot take
    // the mesh's count for the length of the key.
    if (!key.empty() && chance(rng, 0.3)) key.pop_back();
    for (Vec3& p : key) {
      if (chance(rng, 0.1)) p = point(rng, 10);
    }
    addShapeKey(arena, out.object, key);
  }
  // Negative counts; a count beyond its array is no damage a reader can
  // tell from the records.
  if (chance(rng, 0.1)) {
    // Gives -1 to -4, or the lowest int, for which a plain negation would overflow.
    out.mesh.set(F::Mesh::totvert, chance(rng, 0.8) ? -between(rng, 1, 4) : INT32_MIN);
    out.sound = false;
  }
  if (chance(rng, 0.1)) {
    out.mesh.set(F::Mesh::totpoly, std::min(out.mesh.get(F::Mesh::totpoly), std::int32_t{0}) - 1);
    out.sound = false;
  }
  if (chance(rng, 0.05)) out.object.set(F::Object::type, static_cast<std::int16_t>(between(rng, -1, 30)));
  if (chance(rng, 0.05)) setWorldMatrix(out.object, {kNaN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  return out;
}

// The polygons of a shape and their fan triangles.
std::size_t fanTriangles(const MeshShape& shape) {
  std::size_t n = 0;
  // A fan over a polygon has two triangles fewer than corners: a square gives 2, a pentagon 3. The
  // test for three corners is needed because the sizes are unsigned, and 1 - 2 would wrap to a
  // huge number.
  for (const auto& polygon : shape.faces) n += polygon.size() >= 3 ? polygon.size() - 2 : 0;
  return n;
}

// ---- Strip output: counts, positions and centres of mesh objects

void stripOutputFamily(Rng& rng) {
  // Calls the counting, position, centre and hair length exports on one possibly damaged mesh
  // object. Wherever an export writes as much as the mesh says it has, the call is made only while
  // the counts are sound, because the buffers are sized from the shape.
  HostArena arena;
  const DamagedMesh m = damagedMeshObject(rng, arena);
  const std::uint64_t o = chance(rng, 0.03) ? 0 : m.object.addr();
  const std::size_t vertices = m.shape.positions.size();
  for (int call = between(rng, 1, 8); call > 0; --call) {
    switch (between(rng, 0, 7)) {
      case 0: iVertNum凸(o); break;
      case 1: iPolyNum凸(o); break;
      case 2: {
        if (!m.sound) break;  // sized by the caller from the mesh's count
        const auto positions = floats(rng, std::max<std::size_t>(1, 3 * vertices), 4);
        Lf3_co(as(positions), o);
        break;
      }
      case 3: {
        const std::int32_t n = chance(rng, 0.8) ? between(rng, 0, static_cast<int>(vertices)) : count(rng, 4);
        // Clamped to what the mesh has, so INT32_MIN gives a block of one float and a valid n
        // gives exactly three floats a vertex.
        const auto positions = floats(rng, std::max<std::size_t>(1, 3 * static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(vertices)))), 4);
        // With n above the vertex count the first block is too short by the caller's own
        // reckoning, so another is made that holds the whole mesh. The export has to stop at the
        // mesh's count: for 4 vertices and n = 1048576 there is room for 12 floats.
        if (n > static_cast<std::int32_t>(vertices) && n > 0) {
          // More than the mesh has: the buffer holds as many as the mesh.
          const auto whole = floats(rng, std::max<std::size_t>(1, 3 * vertices), 4);
          if (m.sound) Lf3_oCoSafe(as(whole), n, o);
        } else {
          Lf3_oCoSafe(as(positions), n, o);
        }
        break;
      }
      case 4: {
        if (!m.sound) break;
        const bool triangles = chance(rng, 0.5);
        // For triangles this is an upper bound, the fan triangles plus one for each polygon. A
        // single pentagon gives 3 + 1 = 4 centres, or 12 floats.
        const std::size_t n = triangles ? fanTriangles(m.shape) + m.shape.faces.size() : m.shape.faces.size();
        const auto centres = floats(rng, std::max<std::size_t>(1, 3 * n), 1);
        mp_Lf3(o, as(centres), between(rng, 0, 1), triangles ? 1 : 0);
        break;
      }
      case 5: {
        if (!m.sound) break;
        const bool fan = chance(rng, 0.5);
        const std::size_t n = fan ? fanTriangles(m.shape) : m.shape.faces.size();
        std::vector<std::unique_ptr<GuardedMemory>> records;
        std::vector<std::uint64_t> addresses;
        for (std::size_t i = 0; i < n; ++i) {
          // Each record of three floats has a guard of its own, so a write that runs past one
          // record is caught there and cannot land in the next. The vector of owners keeps them
          // alive until the call has returned.
          records.push_back(std::make_unique<GuardedMemory>(3 * sizeof(float)));
          addresses.push_back(reinterpret_cast<std::uint64_t>(records.back()->data()));
        }
        // Has at least one cell even for a mesh without polygons; nothing is copied into it then.
        GuardedMemory table(std::max<std::size_t>(1, n) * sizeof(std::uint64_t));
        if (n > 0) std::memcpy(table.data(), addresses.data(), n * sizeof(std::uint64_t));
        mp_Ψ2f(o, fan ? 1 : 0, reinterpret_cast<const std::uint64_t*>(table.data()));
        break;
      }
      case 6: {
        if (chance(rng, 0.5)) IdProps(arena, m.object).addInt(u8"oA", between(rng, -5, 5));
        oΔ另1物体指针(o);
        VM_oDg(o);
        break;
      }
      default: {
        // One hair's keys: the positions hold three floats a key.
        const std::vector<Strand> hair = {straightStrand({0, 0, 0}, {0, 0, 1}, between(rng, 2, 12))};
        const Ref<host::ParticleSystem> system = makeHairSystem(arena, hair);
        const Ref<host::ParticleData> particle(system.get(F::ParticleSystem::particles));
        const std::int32_t keys = particle.get(F::ParticleData::totkey);
        // The count can be lowered but not raised, since keys was read from the sound record and
        // the positions are sized from it.
        if (chance(rng, 0.1)) particle.set(F::ParticleData::totkey, std::min(count(rng, 1), keys));
        const auto positions = floats(rng, std::max<std::size_t>(1, 3 * static_cast<std::size_t>(std::max(keys, 0))), 1);
        const float length = fΔ1毛累长LIB(chance(rng, 0.03) ? 0 : particle.addr(), as(positions));
        // Applies only while the record still claims keys. The straight strand has finite keys, so
        // a NaN would come from the calculation and not from the hair.
        if (std::isnan(length) && particle.get(F::ParticleData::totkey) > 0) fail("a NaN hair length from finite keys");
        break;
      }
    }
  }
}

// ---- Debug printing of records, the hierarchy cache and pose channels

void printingFamily(Rng& rng) {
  // Prints records that may be damaged, so the point is that every print returns and not what it
  // says. It needs three sources: a mesh object, a pose chain whose last name may lack its
  // terminator, and a small object tree for the prints of the hierarchy.
  HostArena arena;
  const DamagedMesh m = damagedMeshObject(rng, arena);
  if (chance(rng, 0.2)) IdProps(arena, m.object).addInt(u8"ip" + std::u8string(u8"x"), between(rng, -5, 5));
  const std::vector<Ref<host::bPoseChannel>> pose =
      makePoseChain(arena, {{0, 0, 0}, {0, 1, 0}, {coordinate(rng, 2), 2, coordinate(rng, 2)}});
  if (chance(rng, 0.1)) pose[0].set(F::bPoseChannel::bone, addr_t{0});
  // A channel name that fills its field without a terminator.
  using NameField = std::remove_cvref_t<decltype(F::bPoseChannel::name)>;
  // The size comes from the declared type of the field, so exactly the whole name is filled,
  // whatever its length. remove_cvref_t is needed because decltype of a constant carries its
  // const.
  if (chance(rng, 0.2)) std::memset(pose.back().ptr(F::bPoseChannel::name), 'n', std::extent_v<NameField::type>);
  SceneFile file = makeSceneFile(arena, 1);
  std::vector<Ref<host::Object>> objects;
  for (int i = between(rng, 0, 8); i > 0; --i) {
    // An object hangs below the one made just before it or starts a new root, so this gives short
    // chains rather than the wide trees of the hierarchy family.
    const Ref<host::Object> parent = objects.empty() || chance(rng, 0.4) ? Ref<host::Object>() : objects.back();
    objects.push_back(addObject(arena, file.scenes[0].layer, u8"p", parent));
  }
  // Closes a loop if the last object descends from the first, and otherwise only gives the first
  // one a parent.
  if (objects.size() > 1 && chance(rng, 0.2)) objects.front().set(F::Object::parent, objects.back().addr());
  const std::uint64_t o = chance(rng, 0.03) ? 0 : m.object.addr();
  for (int call = between(rng, 1, 8); call > 0; --call) {
    switch (between(rng, 0, 9)) {
      case 0: PTSKco(o, lessOne(count(rng, 3))); break;
      case 1: PT另物名(o); break;
      case 2: PT多边形(o, 0, 0); break;
      case 3: PT数组属性记录(o); break;
      case 4: PT物f44(o, 0); break;
      case 5: ΔPTbpc(pose[static_cast<std::size_t>(between(rng, 0, static_cast<int>(pose.size()) - 1))].addr()); break;
      case 6: ΔPT物体(objects.empty() || chance(rng, 0.3) ? o : objects.back().addr()); break;
      case 7:
        // The context is bound and the hierarchy call made first, so that the address asked for in
        // the print below is a current one. Once in five draws a number up to 4096 is passed in
        // its place, where no record lies.
        SetMain(file.context.addr());
        凷o(file.context.addr());
        PTMoVpareBaseG凸(chance(rng, 0.8) ? Mo父VpareG巜() : static_cast<std::uint64_t>(between(rng, 0, 4096)), 0);
        break;
      case 8: PTMoVparePbG(static_cast<std::uint64_t>(between(rng, 0, 4096)), 0); break;
      default: iΔ打印次数(); break;
    }
  }
  // Ends the case in the same way as the hierarchy family, before the objects go away.
  ΔΔ灬父子层级SLIB();
}

// ---- Desktop helpers that run headless: paths asked about or made inside
// a folder of the case's own, and the calls that need a window system
// refused without one. No dialog, window or shell is opened.

std::string pathTail(Rng& rng) {
  static const std::string kPieces[] = {"a", "b/", "名", "\xE5", "/", "//", ".", "x.txt", " ", "\\", "%s", "~"};
  std::string out;
  for (int n = between(rng, 0, 12); n > 0; --n) out += pick(rng, std::span<const std::string>(kPieces));
  // 250 to 5000 bytes more, which passes both the 255 bytes Linux file systems usually allow for
  // one name and the 4096 of a whole path.
  if (chance(rng, 0.05)) out.append(static_cast<std::size_t>(between(rng, 250, 5000)), 'l');
  return out;
}

void desktopFamily(Rng& rng) {
  // A writable array and not a literal, because mkdtemp puts the name it made over the six X. If
  // no folder can be made the case ends without any call.
  char folder[] = "/tmp/strandloom_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  const std::string base = std::string(folder) + "/";
  for (int call = between(rng, 1, 8); call > 0; --call) {
    const std::string path = base + pathTail(rng);
    // The path's exact bytes and its terminator, so that scanning beyond the end is caught for
    // paths of any length.
    GuardedMemory exact(path.size() + 1);
    std::memcpy(exact.data(), path.c_str(), path.size() + 1);
    switch (between(rng, 0, 5)) {
      case 0: i目录丨文件(chance(rng, 0.05) ? nullptr : exact.bytes()); break;
      case 1: 建目录卩(chance(rng, 0.05) ? nullptr : exact.bytes()); break;
      case 2: {
        GuardedMemory destination(260);
        选件(chance(rng, 0.5) ? "*.png" : nullptr, destination.bytes());
        选夹(destination.bytes());
        // Both calls are given the same 260 bytes. Even when no dialog can open, the text left in
        // them must end inside the buffer.
        if (strnlen(destination.bytes(), 260) == 260) fail("a dialog destination without its terminator");
        break;
      }
      case 3: {
        const std::uint64_t dc = 0;
        const std::int32_t rect[4] = {count(rng, 100), count(rng, 100), count(rng, 100), count(rng, 100)};
        const std::int32_t n = chance(rng, 0.8) ? between(rng, 0, 4) : count(rng, 4);
        // The arrays hold at most four elements. Where n is larger the call below passes null for
        // both, so a huge count never comes together with a short array, while a negative count
        // comes with one element that should not be read.
        const std::size_t held = static_cast<std::size_t>(std::clamp(n, 0, 4));
        GuardedMemory colours(std::max<std::size_t>(1, held) * sizeof(std::uint32_t), '\x7f');
        const auto positions = floats(rng, std::max<std::size_t>(1, held), 1);
        囗凷(&dc, rect, n <= 4 ? reinterpret_cast<const std::uint32_t*>(colours.data()) : nullptr, n <= 4 ? as(positions) : nullptr, &n);
        break;
      }
      case 4: hbmp图(exact.bytes()); break;
      default: 注册窗口(nullptr, nullptr, exact.bytes()); break;
    }
  }
  // The case's folder and what the calls made in it.
  const std::string remove = "rm -rf -- '" + std::string(folder) + "'";
  if (std::system(remove.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder);
}

// ---- Strips from plain arrays, as the command line hands its files over

// A caller array of exactly n elements against the guard; none for n = 0
// unless asked, a null one now and then.
template <class T>
std::unique_ptr<GuardedMemory> callerArray(Rng& rng, std::size_t n) {
  if (chance(rng, 0.03)) return nullptr;
  // For n = 0 there is still room for one element, so the caller has a real address with a count
  // of zero. Null is a separate draw, and callers test for it before they fill the block.
  return std::make_unique<GuardedMemory>(std::max<std::size_t>(1, n) * sizeof(T));
}

template <class T>
T* dataOf(const std::unique_ptr<GuardedMemory>& memory) {
  return memory ? reinterpret_cast<T*>(memory->data()) : nullptr;
}

// Offsets of n runs into `total` elements: mostly sound, sometimes not
// sorted, not from 0, or past the end.
void fillOffsets(Rng& rng, std::int32_t* offsets, std::size_t runs, std::int32_t total) {
  offsets[0] = 0;
  for (std::size_t i = 1; i <= runs; ++i) {
    // Multiplied before dividing, in 64 bits, so the product cannot overflow and the last offset
    // is exactly the total. Ten elements in four runs give 0, 2, 5, 7 and 10. The array needs one
    // entry more than there are runs.
    offsets[i] = static_cast<std::int32_t>((static_cast<std::int64_t>(total) * static_cast<std::int64_t>(i)) /
                                           static_cast<std::int64_t>(runs));
  }
  if (chance(rng, 0.05)) {
    const std::size_t at = static_cast<std::size_t>(between(rng, 0, static_cast<int>(runs)));
    // A single wrong entry, which may be the first or the last. A value of total + 1 is just past
    // the end, and the others can break the order.
    offsets[at] = pick(rng, std::span<const std::int32_t>({-1, INT32_MAX, INT32_MIN, total + 1, 0}));
  }
}

// A count for arrays the case lays out: small, or one of the edges that
// need no array (negative ones).
std::int32_t arrayCount(Rng& rng, int usual) {
  if (chance(rng, 0.95)) return between(rng, 0, usual);
  // Only negative values: a large positive count would promise elements that the block does not
  // have.
  return pick(rng, std::span<const std::int32_t>({-1, INT32_MIN, -536870913}));
}

// Turns a count that may be negative into a number of elements to allocate or loop over.
std::size_t held(std::int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// A NUL-terminated text as the only bytes before the guard.
std::unique_ptr<GuardedMemory> exactText(const std::string& t) {
  auto memory = std::make_unique<GuardedMemory>(t.size() + 1);
  std::memcpy(memory->data(), t.c_str(), t.size() + 1);
  return memory;
}

void handPlainScalp(Rng& rng) {
  // Hands over a flat grid of squares as plain arrays, with a count or an entry wrong now and
  // then, and then a weight group for about half of the scalps. Each array is allocated from the
  // count that goes with it, so what can disagree is one count with another and not a count with
  // its own block.
  const int columns = between(rng, 0, 8), rows = between(rng, columns == 0 ? 0 : 1, 8);
  const std::int32_t vertices = chance(rng, 0.96) ? (columns + 1) * (rows + 1) : arrayCount(rng, 90);
  const auto positions = callerArray<float>(rng, 3 * held(vertices));
  if (positions) {
    float* p = dataOf<float>(positions);
    for (std::size_t v = 0; v < held(vertices); ++v) {
      // Vertices run along a row first. With 3 columns a row has 4 vertices, so vertex 5 is x = 1,
      // y = 1 and lies at 0.75, 0.75.
      const int x = static_cast<int>(v) % (columns + 1), y = static_cast<int>(v) / (columns + 1);
      p[3 * v] = static_cast<float>(x) * 0.75f;
      p[3 * v + 1] = static_cast<float>(y) * 0.75f;
      p[3 * v + 2] = chance(rng, 0.9) ? 0.0f : coordinate(rng, 0.5f);
    }
    if (vertices > 0 && chance(rng, 0.1)) p[between(rng, 0, 3 * vertices - 1)] = coordinate(rng, 1e30f);
  }
  const std::int32_t faces = chance(rng, 0.96) ? columns * rows : arrayCount(rng, 64);
  const std::int32_t corners = chance(rng, 0.96) ? 4 * std::max(faces, 0) : arrayCount(rng, 256);
  const auto offsets = callerArray<std::int32_t>(rng, held(faces) + 1);
  if (offsets && faces > 0) fillOffsets(rng, dataOf<std::int32_t>(offsets), held(faces), std::max(corners, 0));
  const auto cornerVerts = callerArray<std::int32_t>(rng, held(corners));
  if (cornerVerts) {
    std::int32_t* c = dataOf<std::int32_t>(cornerVerts);
    for (std::size_t k = 0; k < held(corners); ++k) {
      const std::size_t f = k / 4;
      const int x = columns > 0 ? static_cast<int>(f) % columns : 0, y = columns > 0 ? static_cast<int>(f) / columns : 0;
      // The steps from a square's first vertex round its edge. With 3 columns, face 4 is x = 1, y
      // = 1, its first vertex is 1 * 4 + 1 = 5, and its corners are 5, 6, 10 and 9. Any other
      // order would cross the square or flip it.
      const int corner[4] = {0, 1, columns + 2, columns + 1};
      c[k] = y * (columns + 1) + x + corner[k % 4];
    }
    // One corner may now name a vertex that does not exist, or a negative one.
    if (corners > 0 && chance(rng, 0.05)) c[between(rng, 0, corners - 1)] = count(rng, 100);
  }
  std::unique_ptr<GuardedMemory> matrix;
  if (chance(rng, 0.4)) {
    matrix = floats(rng, 16, 2);
    if (chance(rng, 0.5)) {
      float* m = as(matrix);
      // Cells 0, 5, 10 and 15 are the diagonal, so this is the identity, of which one cell may
      // then be spoiled. The other half of the matrices stay as drawn.
      for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
      if (chance(rng, 0.3)) m[between(rng, 0, 15)] = coordinate(rng, 1e30f);
    }
  }
  iΔ数组头皮(dataOf<float>(positions), vertices, dataOf<std::int32_t>(offsets), faces, dataOf<std::int32_t>(cornerVerts),
            corners, matrix ? as(matrix) : nullptr);
  if (chance(rng, 0.5)) {
    // Usually one weight for each vertex; otherwise a number that need not match the scalp. The
    // block always fits the number that is passed.
    const std::int32_t weights = chance(rng, 0.8) ? std::max(vertices, 0) : arrayCount(rng, 90);
    const auto w = floats(rng, std::max<std::size_t>(1, held(weights)), 1.5f);
    // "G" is also the name that handPlainSettings stores in the group settings, so weights and
    // settings often meet.
    const auto name = exactText(chance(rng, 0.8) ? std::string("G") : text(rng, 80));
    iΔ数组头皮组(chance(rng, 0.03) ? nullptr : name->bytes(), chance(rng, 0.03) ? nullptr : as(w), weights);
  }
}

void handPlainHair(Rng& rng) {
  const std::vector<Strand> hairs = strands(rng);
  std::vector<float> points;
  std::vector<std::int32_t> offsets{0};
  // Flattens the strands and notes after each one how many points there are so far. Strands of 3
  // and 2 keys give the offsets 0, 3 and 5, and a strand without keys repeats the last offset.
  for (const Strand& hair : hairs) {
    for (const Vec3& p : hair) points.insert(points.end(), p.begin(), p.end());
    offsets.push_back(static_cast<std::int32_t>(points.size() / 3));
  }
  std::int32_t pointCount = static_cast<std::int32_t>(points.size() / 3);
  std::int32_t hairCount = static_cast<std::int32_t>(hairs.size());
  // Counts are only lowered, because the vectors hold no more than this. The offsets are not
  // adjusted, so they may lead past the lowered number of points.
  if (chance(rng, 0.05)) pointCount = std::min(pointCount, arrayCount(rng, pointCount));
  if (chance(rng, 0.05)) hairCount = std::min(hairCount, arrayCount(rng, hairCount));
  const auto xyz = callerArray<float>(rng, 3 * held(pointCount));
  // Skipped without points, when an empty vector's data may be null.
  if (xyz && pointCount > 0) std::memcpy(xyz->data(), points.data(), 3 * held(pointCount) * sizeof(float));
  const auto runs = callerArray<std::int32_t>(rng, held(hairCount) + 1);
  if (runs) {
    std::memcpy(runs->data(), offsets.data(), (held(hairCount) + 1) * sizeof(std::int32_t));
    // Includes the closing offset, and falls back to the first entry when the hair count is
    // negative.
    if (chance(rng, 0.05)) dataOf<std::int32_t>(runs)[between(rng, 0, hairCount > 0 ? hairCount : 0)] = count(rng, 40);
  }
  iΔ数组毛发(dataOf<float>(xyz), pointCount, dataOf<std::int32_t>(runs), hairCount);
}

// Hands over settings one at a time by name. The second argument tells which value counts: 0 and 1
// come with a number, for whole and float settings, and 2 with a text. Kinds from -1 to 3 are
// tried now and then, so the mismatched and unknown ones occur too.
void handPlainSettings(Rng& rng, std::int32_t hairs) {
  const auto setInt = [](const char8_t* name, double v) {
    // The name lives only for the length of this call, so it has to be used up before the export
    // returns.
    const auto n = exactText(reinterpret_cast<const char*>(name));
    iΔ数组设置(n->bytes(), 0, v, nullptr);
  };
  // The number comes from the caller, which draws it without looking at the strands handed over,
  // so the two usually differ.
  setInt(u8"ip毛发数", chance(rng, 0.85) ? hairs : count(rng, 40));
  for (const hair::SettingRange& range : hair::settingRanges()) {
    if (!chance(rng, 0.4)) continue;
    const std::u8string name = utf8Of(range.name);
    const auto n = exactText(reinterpret_cast<const char*>(name.c_str()));
    const std::int32_t kind = chance(rng, 0.97) ? (range.whole ? 0 : 1) : between(rng, -1, 3);
    const auto t = exactText(text(rng, 12));
    iΔ数组设置(n->bytes(), kind, settingValue(rng, range), chance(rng, 0.1) ? nullptr : t->bytes());
  }
  for (const char8_t* flag : {u8"bp三角形", u8"bp删除相近毛", u8"bp随机方向", u8"bp平滑Λ", u8"bp夹角精减", u8"bp要子级",
                              u8"bp毛seg数变了", u8"bp分段数超过毛点"}) {
    if (chance(rng, 0.3)) setInt(flag, chance(rng, 0.9) ? between(rng, 0, 1) : count(rng, 4));
  }
  for (const char8_t* group : {u8"sp权栋", u8"sp权seg", u8"sp权remove", u8"sp权三角形", u8"sp权mat"}) {
    if (!chance(rng, 0.2)) continue;
    const auto n = exactText(reinterpret_cast<const char*>(group));
    const auto t = exactText(chance(rng, 0.6) ? std::string("G") : text(rng, 40));
    iΔ数组设置(n->bytes(), 2, 0, t->bytes());
  }
  if (chance(rng, 0.1)) {
    const auto n = exactText(text(rng, 90));
    // The same block serves as name and text, which an export must not take for two separate
    // buffers.
    iΔ数组设置(chance(rng, 0.2) ? nullptr : n->bytes(), between(rng, 0, 2), coordinate(rng, 1e30f), n->bytes());
  }
}

// The take into arrays of the reported sizes, each against the guard, and
// what came back checked: finite positions, faces and edges inside the
// vertices, index lists inside them or -1.
void takePlainStrips(Rng& rng, const std::int32_t* counts) {
  constexpr std::int32_t kMost = 1 << 22;
  if (std::min({counts[0], counts[1], counts[2], counts[3], counts[4]}) < 0) fail("negative counts from the build");
  // Larger strips are not taken, which bounds the memory of a case. The negative check before it
  // has already run by then.
  if (std::max({counts[0], counts[1], counts[2], counts[3], counts[4]}) > kMost) return;
  const std::size_t v = held(counts[0]), e = held(counts[1]), c = held(counts[2]), f = held(counts[3]),
                    l = held(counts[4]);
  const auto positions = callerArray<float>(rng, 3 * v);
  const auto edges = callerArray<std::int32_t>(rng, 2 * e);
  const auto offsets = callerArray<std::int32_t>(rng, f + 1);
  const auto kinds = callerArray<std::int32_t>(rng, f);
  const auto corners = callerArray<std::int32_t>(rng, c);
  const auto uvs = callerArray<float>(rng, 2 * c);
  std::unique_ptr<GuardedMemory> lists[4];
  // Any of the arrays may come back null. The take still has to return 1 then, as the check below
  // shows, and the checks on a null array are skipped.
  for (auto& list : lists) list = callerArray<std::int32_t>(rng, l);
  std::int32_t sizes[5] = {counts[0], counts[1], counts[2], counts[3], counts[4]};
  const bool wrong = chance(rng, 0.05);
  // Changes the copy and not counts, so the blocks keep their true sizes. One size that is off by
  // one must be enough for the take to be refused, even though the other four are right.
  if (wrong) sizes[between(rng, 0, 4)] += chance(rng, 0.5) ? 1 : -1;
  const std::int32_t took = iΔ数组取条(sizes, dataOf<float>(positions), dataOf<std::int32_t>(edges),
                                      dataOf<std::int32_t>(offsets), dataOf<std::int32_t>(kinds),
                                      dataOf<std::int32_t>(corners), dataOf<float>(uvs), dataOf<std::int32_t>(lists[0]),
                                      dataOf<std::int32_t>(lists[1]), dataOf<std::int32_t>(lists[2]),
                                      dataOf<std::int32_t>(lists[3]));
  if (wrong) {
    if (took != 0) fail("a take into arrays of other sizes than the counts");
    return;
  }
  if (took != 1) fail("the take of the strips built was refused");
  // The sign is tested before the cast, since -1 as an unsigned number is huge and its meaning
  // would rest on the comparison alone.
  const auto inVertices = [&](std::int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < v; };
  if (positions) {
    for (std::size_t i = 0; i < v; ++i) {
      if (!finite3(dataOf<float>(positions) + 3 * i)) fail("a non-finite strip vertex from the take");
    }
  }
  if (edges) {
    for (std::size_t i = 0; i < 2 * e; ++i) {
      if (!inVertices(dataOf<std::int32_t>(edges)[i])) fail("a strip edge outside the vertices");
    }
  }
  if (corners) {
    for (std::size_t i = 0; i < c; ++i) {
      if (!inVertices(dataOf<std::int32_t>(corners)[i])) fail("a strip corner outside the vertices");
    }
  }
  if (offsets) {
    const std::int32_t* o = dataOf<std::int32_t>(offsets);
    // There are f + 1 offsets, the last being the number of corners. Without faces, the first and
    // last are the same entry, so the corners must then be 0 as well. Equal neighbours pass as
    // sorted.
    if (o[0] != 0 || o[f] != counts[2] || !std::is_sorted(o, o + f + 1)) fail("strip face offsets not 0 up to the corners");
  }
  for (const auto& list : lists) {
    for (std::size_t i = 0; list && i < l; ++i) {
      const std::int32_t x = dataOf<std::int32_t>(list)[i];
      if (x != -1 && !inVertices(x)) fail("a strip index list entry outside the vertices");
    }
  }
}

// Hands over a scalp, hair and settings, builds, and takes the result, for up to three rounds. A
// hand-over is left out once in ten rounds and the closing release is made in only three of ten,
// so a build may run on arrays of an earlier round or on none. The blocks die inside the hand
// functions, so a build cannot read them from the caller's memory.
void plainFamily(Rng& rng) {
  for (int round = between(rng, 1, 3); round > 0; --round) {
    if (chance(rng, 0.9)) handPlainScalp(rng);
    if (chance(rng, 0.9)) handPlainHair(rng);
    handPlainSettings(rng, between(rng, 0, 24));
    // Five ints: vertices, edges, corners, faces and the length of the index lists, in the order
    // takePlainStrips reads them.
    GuardedMemory counts(5 * sizeof(std::int32_t));
    auto* c = reinterpret_cast<std::int32_t*>(counts.data());
    const std::int32_t weighted = chance(rng, 0.8) ? between(rng, 0, 1) : count(rng, 2);
    // Half the builds go through the variant with one more argument, which is given a number
    // straight from the generator.
    const std::int32_t built = chance(rng, 0.5) ? iΔ数组建条(weighted, chance(rng, 0.02) ? nullptr : c)
                                                : iΔ数组建条种(weighted, rng(), chance(rng, 0.02) ? nullptr : c);
    // A build that did not report 1 leaves nothing to take. Once in ten rounds a good result is
    // left untaken, so the next round or the release has to deal with it.
    if (built == 1 && chance(rng, 0.9)) takePlainStrips(rng, c);
    if (chance(rng, 0.3)) bΔ数组放();
  }
}

// A family runs only once it is listed here, since this array is all that a runner is given.
constexpr Family kFamilies[] = {
    {"hair", hairFamily},
    {"hierarchy", hierarchyFamily},
    {"properties", propertyFamily},
    {"mesh", meshFamily},
    {"view", viewFamily},
    {"armature", armatureFamily},
    {"context", contextFamily},
    {"overlay", overlayFamily},
    {"strip output", stripOutputFamily},
    {"printing", printingFamily},
    {"desktop", desktopFamily},
    {"plain arrays", plainFamily},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const Family> families() { return kFamilies; }

void setVerbose(bool verbose) { verboseG = verbose; }

// Does not return, so code after a check may rely on what was checked. _Exit runs no destructors
// and flushes nothing by itself, hence the flush of all streams before it, and cleanup further up,
// such as removing the desktop family's folder, is left undone. The exit code tells a failed check
// from a crash.
void fail(const std::string& what) {
  std::fprintf(stderr, "\nfuzz check failed: %s\n", what.c_str());
  std::fflush(nullptr);
  std::_Exit(kCheckFailed);
}

}  // namespace sl::fuzz
