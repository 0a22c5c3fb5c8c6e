// Record access by the active build's layouts, and walks of host lists that
// a damaged file has turned into loops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/custom_data.h"
#include "support/host_build_scope.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl::hostbuild {
namespace {
namespace F = host::fields;
using host::HostBuild;

std::int16_t rawShortAt(Ref<host::Object> object, std::size_t offset) {
  std::int16_t v;
  // Reads the bytes at a literal offset, past the field table, so a wrong offset in the table
  // cannot cancel itself out by being used for both the write and the read. memcpy also avoids
  // reading through a pointer of the wrong type.
  std::memcpy(&v, reinterpret_cast<const char*>(object.addr()) + offset, sizeof v);
  return v;
}

TEST(RecordAccess, FieldsAndElementSizesFollowTheSelectedBuild) {
  HostArena arena;
  const Ref<host::Object> object = arena.make<host::Object>();
  struct Case {
    HostBuild build;
    std::size_t typeOffset;
    std::size_t vertexSize;
  };
  // Both builds write to the same object. The value left at 192 by the first pass does not help
  // the second, which looks at 224, so the offset has to be resolved at the time of each access.
  for (const Case c : {Case{HostBuild::blender280, 192, 20}, Case{HostBuild::blender34, 224, 16}}) {
    HostBuildScope scope(c.build);
    object.set(F::Object::type, std::int16_t{7});
    EXPECT_EQ(rawShortAt(object, c.typeOffset), 7);
    EXPECT_EQ(host::recordSize<host::MVert>(), c.vertexSize);
    // Address arithmetic only; nothing is read at 1000. Element 2 lies at 1040 with 20-byte
    // vertices and at 1032 with 16-byte ones.
    EXPECT_EQ(Ref<host::MVert>(std::uintptr_t{1000}).at(2).addr(), 1000 + 2 * c.vertexSize);
  }
}

TEST(RecordAccess, AFieldTheBuildLacksIsRefusedNotReadAtSomeOffset) {
  HostArena arena;
  const Ref<host::Mesh> mesh = arena.make<host::Mesh>();
  {
    // Confined to the inner block so that this scope has ended before the 2.80 one below begins.
    HostBuildScope scope(HostBuild::blender34);
    EXPECT_FALSE(F::Mesh::mvert.present());
    EXPECT_THROW(mesh.get(F::Mesh::mvert), host::AbsentField);
    EXPECT_TRUE(F::Mesh::vdata.present());
  }
  HostBuildScope scope(HostBuild::blender280);
  EXPECT_THROW(mesh.sub(F::Mesh::vdata), host::AbsentField);
  // A record that does not exist in the build has no stride either, so stepping through such an
  // array throws instead of advancing by 0 bytes.
  EXPECT_THROW(host::recordSize<host::CustomDataLayer>(), host::AbsentField);
  EXPECT_EQ(mesh.get(F::Mesh::mvert), 0u);
}

// In 3.4 a mesh's arrays are CustomData layers found by type; the active UV
// map is the first UV layer plus its active offset.
TEST(CustomDataLayers, ArraysAreFoundByTypeAndTheActiveUvMapWins) {
  HostBuildScope scope(HostBuild::blender34);
  HostArena arena;
  const Ref<host::Mesh> mesh = makeMesh(arena, gridShape(2, 1));
  const Ref<host::CustomData> vdata = mesh.sub(F::Mesh::vdata), ldata = mesh.sub(F::Mesh::ldata);
  const Ref<host::MVert> verts(host::activeLayerData(vdata, host::LayerType::vertices));
  ASSERT_TRUE(verts);
  EXPECT_EQ(verts.at(4).ptr(F::MVert::co)[0], 1.0f);  // vertex (1, 1) of the 3 x 2 grid
  // No UV layer yet: a missing type gives address 0, not an exception and not some other layer.
  EXPECT_EQ(host::activeLayerData(ldata, host::LayerType::uvs), 0u);
  const addr_t first = addLoopUVs(arena, mesh).addr();
  EXPECT_EQ(host::activeLayerData(ldata, host::LayerType::uvs), first);
  EXPECT_NE(host::activeLayerData(ldata, host::LayerType::loops), 0u);

  // A second UV map made active by the host's offset.
  const auto second = arena.makeArray<host::MLoopUV>(8);
  // Entry 16 of the typemap is the index of the first UV layer, 16 being the type number given to
  // the new layer below.
  const std::int32_t uvFirst = ldata.ptr(F::CustomData::typemap)[16];
  Ref<host::CustomDataLayer> layers(ldata.get(F::CustomData::layers));
  const std::int32_t count = ldata.get(F::CustomData::totlayer);
  const auto grown = arena.makeArray<host::CustomDataLayer>(static_cast<std::size_t>(count) + 1);
  const std::size_t size = host::recordSize<host::CustomDataLayer>();
  // The layers are rebuilt with a gap right after the first UV layer, since the active offset
  // counts from there. With 3 layers and the first UV at 1, layers 0 and 1 are copied in place, 2
  // is left free and old layer 2 moves to 3. The typemap entry for UVs stays right because the
  // first UV layer does not move.
  std::memcpy(reinterpret_cast<void*>(grown.addr()), reinterpret_cast<void*>(layers.addr()), size * (uvFirst + 1));
  std::memcpy(reinterpret_cast<void*>(grown.at(uvFirst + 2).addr()), reinterpret_cast<void*>(layers.at(uvFirst + 1).addr()),
              size * static_cast<std::size_t>(count - uvFirst - 1));
  grown.at(uvFirst + 1).set(F::CustomDataLayer::type, std::int32_t{16});
  grown.at(uvFirst + 1).set(F::CustomDataLayer::data, second.addr());
  // The offset is relative to the first UV layer, so 1 selects uvFirst + 1. Both UV layers carry
  // it, so the result does not depend on which of them is read.
  for (const std::int32_t i : {uvFirst, uvFirst + 1}) grown.at(i).set(F::CustomDataLayer::active, std::int32_t{1});
  ldata.set(F::CustomData::layers, grown.addr());
  ldata.set(F::CustomData::totlayer, count + 1);
  EXPECT_EQ(host::activeLayerData(ldata, host::LayerType::uvs), second.addr());

  // A damaged layer list is not followed.
  for (const std::int32_t damaged : {-1, host::kMaxLayers + 1}) {
    ldata.set(F::CustomData::totlayer, damaged);
    EXPECT_EQ(host::activeLayerData(ldata, host::LayerType::uvs), 0u) << damaged;
  }
  // The count is made good again so that the typemap index, 5 past the old count, is the only
  // thing wrong with the list.
  ldata.set(F::CustomData::totlayer, count + 1);
  ldata.ptr(F::CustomData::typemap)[16] = count + 5;
  EXPECT_EQ(host::activeLayerData(ldata, host::LayerType::uvs), 0u);
}

// Elements linked by next only; `loopTo` links the last back to an earlier
// one (-1 for a list that ends).
std::vector<Ref<host::IDProperty>> linkedList(HostArena& arena, int length, int loopTo) {
  std::vector<Ref<host::IDProperty>> items;
  for (int i = 0; i < length; ++i) items.push_back(arena.make<host::IDProperty>());
  // Stops one short, so the last element keeps the null next it was made with and ends the list
  // unless loopTo says otherwise.
  for (int i = 0; i + 1 < length; ++i) items[i].set(F::IDProperty::next, items[i + 1].addr());
  if (loopTo >= 0) items.back().set(F::IDProperty::next, items[loopTo].addr());
  return items;
}

TEST(ListWalk, ALoopingListVisitsEveryElementOnceAndIsReported) {
  struct Case {
    int length;
    int loopTo;
  };
  // Covers an element linked to itself, a loop through the whole list, and loops entered after a
  // lead-in: {9, 3} walks three elements before a loop of six. The lists with -1 must end without
  // a report, and 1000 elements show that mere length is not taken for a loop.
  for (const Case c : {Case{1, 0}, Case{2, 0}, Case{5, 0}, Case{5, 4}, Case{9, 3}, Case{1000, 999}, Case{1000, 1},
                       Case{1000, -1}, Case{1, -1}, Case{6, 2}, Case{7, 5}}) {
    HostArena arena;
    test::Capture cap;
    const auto items = linkedList(arena, c.length, c.loopTo);
    const host::ListBase list{items.front().addr(), items.back().addr()};
    std::vector<std::uintptr_t> seen;
    host::forEachInList<host::IDProperty>(list, [&](Ref<host::IDProperty> p) { seen.push_back(p.addr()); });
    const std::string where = std::to_string(c.length) + " elements, loop to " + std::to_string(c.loopTo);
    // Must stop here on a mismatch, because the next loop indexes seen by the length of items.
    ASSERT_EQ(seen.size(), items.size()) << where;
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(seen[i], items[i].addr()) << where;
    // The number reported is that of distinct elements visited, so a loop back to the middle must
    // not count any element twice.
    const std::string report = "★★★ListBase 成环: 读了 " + std::to_string(c.length) + " 个元素后停止\n";
    EXPECT_EQ(cap.console(), c.loopTo >= 0 ? report : "") << where;
  }
}

}  // namespace
}  // namespace sl::hostbuild
