// The scene's check flag, property presence, property creation by the
// host's own routines (in blocks the host can free), and the stored name.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "host/block_allocator.h"
#include "host/host_build.h"
#include "scene/id_property_checks.h"
#include "runtime/settings.h"
#include "scene/stored_name.h"
#include "support/guarded_memory.h"
#include "tests/scene/scene_fixture.h"

namespace sl::test {
namespace {
namespace F = host::fields;
using testing::HasSubstr;
using Prop = host::Ref<host::IDProperty>;

// These tests run the library's property and name routines on records in an arena and check the
// fields, blocks, messages and results they leave. Properties made by the library come from the
// host's block allocator and not from the arena, so a test enters them in made and the destructor
// frees them; data blocks hanging on them are freed by the test itself. A log file named after the
// host build and the test records property creation and is removed at the end. The name tests
// share one stored name, which the set call writes and the get call copies out.
class IdProperties : public SceneTest {
 protected:
  ~IdProperties() override {
    for (const Prop p : made) host::freeBlock(reinterpret_cast<void*>(p.addr()));
    std::filesystem::remove(logPath);
  }
  // A log of this test's own, so that test programs running side by side
  // keep apart.
  const std::string logPath =
      (std::filesystem::temp_directory_path() /
       ("scene_test_log_" + std::to_string(static_cast<int>(host::activeHostBuild())) + "_" +
        testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
          .string();
  // Holds only blocks from the host allocator. A property built by the fixture helpers belongs to
  // the arena and must not be entered here.
  std::vector<Prop> made;

  // When the file does not exist the result is an empty string, the same as for an empty log.
  std::string logText() const {
    std::ifstream in(logPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// before and after are the flag's stored value around the call, result is what the export returns;
// present tells whether the scene has the flag at all.
struct CheckFlagCase {
  std::int32_t (*exportFn)(std::uint64_t);
  bool present;
  std::int32_t before;
  std::int32_t result;
  std::int32_t after;
};

TEST_F(IdProperties, CheckFlagExports) {
  // i1属性 writes 1 and i〇属性 writes 0, and both return 1 on success, so the third row turns 1 into 0
  // and still gives 1. i属性检测 returns the value and leaves it. Negative values such as -5 are kept
  // and give -1, as does a missing flag.
  const CheckFlagCase cases[] = {
      {i1属性, true, 0, 1, 1},     {i1属性, true, 1, 1, 1},    {i〇属性, true, 1, 1, 0},
      {i属性检测, true, 1, 1, 1},  {i属性检测, true, 0, 0, 0}, {i1属性, true, -5, -1, -5},
      {i〇属性, true, -999, -1, -999}, {i1属性, false, 0, -1, 0}, {i属性检测, false, 0, -1, 0},
  };
  for (const auto& c : cases) {
    const auto s = hostbuild::addScene(arena, file.main, u8"flagged");
    hostbuild::addViewLayer(arena, s, hostbuild::kViewLayerName);
    const hostbuild::IdProps props(arena, s);
    // Without the flag another property takes its place, so that the group exists and only the
    // name is missing. It must still hold 0 afterwards.
    const Prop flag = c.present ? props.addInt(u8"ip属性检测s", c.before) : props.addInt(u8"other", 0);
    cap.clear();
    EXPECT_EQ(c.exportFn(hostbuild::contextOnScene(arena, file, s).addr()), c.result) << c.before;
    EXPECT_EQ(flag.get(F::IDProperty::data_val), c.present ? c.after : 0);
    // The context differs for each row, and the call has to make its scene the current one.
    EXPECT_EQ(currentContextG.sceneG, s);
    EXPECT_EQ(cap.console().empty(), c.present) << "the missing setting's diagnostic";
  }
  // A null context has its own result, -2, apart from the -1 of a missing or negative flag.
  EXPECT_EQ(i1属性(0), -2);
  EXPECT_EQ(i〇属性(0), -2);
  EXPECT_EQ(i属性检测(0), -2);
}

TEST_F(IdProperties, GroupHoldsOnlyWholeNames) {
  const auto o = add(u8"o");
  const hostbuild::IdProps props(arena, o);
  // One name is the beginning of the other, so a comparison that stopped at the shorter length
  // would find "a" or "abcd" as well.
  props.addInt(u8"ab", 1);
  props.addInt(u8"abc", 2);
  const auto slot = reinterpret_cast<host::addr_t>(topLevelSlot(o));
  EXPECT_EQ(卩属性("abc", slot), 1);
  EXPECT_EQ(卩属性("ab", slot), 1);
  EXPECT_EQ(卩属性("a", slot), 0);
  EXPECT_EQ(卩属性("abcd", slot), 0);
  EXPECT_EQ(卩属性(std::string(100, 'a').c_str(), slot), 0);

  const auto bare = add(u8"bare");
  // A slot that holds no group is reported on the console, whereas a null slot, two lines below,
  // raises a box.
  EXPECT_EQ(卩属性("ab", reinterpret_cast<host::addr_t>(topLevelSlot(bare))), 0);
  EXPECT_EQ(cap.takeConsole(), "★★★ 卩属性  idp 二二 Ψ0 0  要找的字= ab\n");
  EXPECT_EQ(卩属性("ab", 0), 0);
  EXPECT_EQ(cap.boxes().size(), 1u);
}

// From 5.0 on a group keeps a map of its members that only the host builds:
// the library makes no property there and says why.
bool hostMakesProperties() { return F::IDProperty::data_children_map.present(); }

TEST_F(IdProperties, CreatingTwiceMakesOneHostBlockPropertyAndLogsOnce) {
  const auto o = add(u8"o");
  scene::createTagProperty(host::idOf(o), logPath.c_str());
  if (hostMakesProperties()) {
    // A refusal leaves nothing half done: no group on the object, one box with the reason, and no
    // log.
    EXPECT_EQ(host::idOf(o).get(F::ID::properties), 0u);
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_THAT(cap.boxes()[0].body, HasSubstr("IDPropertyData.children_map"));
    EXPECT_FALSE(std::filesystem::exists(logPath));
    return;
  }
  const Prop group(host::idOf(o).get(F::ID::properties));
  ASSERT_TRUE(group);
  // The new group's member list has the property as its only item, so first is the one just made.
  const Prop prop(group.get(F::IDProperty::data_group).first);
  // Entered before any further check, so that the blocks are freed even if one of the checks below
  // fails.
  made = {prop, group};
  EXPECT_STREQ(group.ptr(F::IDProperty::name), "goup1");
  EXPECT_EQ(group.get(F::IDProperty::type), static_cast<char>(host::IdPropType::Group));
  EXPECT_EQ(group.get(F::IDProperty::len), 1);
  EXPECT_EQ(std::string(prop.ptr(F::IDProperty::name)), reinterpret_cast<const char*>(u8"ip属性"));
  EXPECT_EQ(prop.get(F::IDProperty::type), static_cast<char>(host::IdPropType::Int));
  EXPECT_EQ(prop.get(F::IDProperty::data_val), 0);
  for (const Prop p : made) {
    EXPECT_EQ(p.get(F::IDProperty::flag), host::kIdPropOverridable | host::kIdPropGhost);
    // The block length is read from the host allocator's own bookkeeping, so this shows that the
    // record lies in a block the host can free.
    EXPECT_EQ(host::blockLength(reinterpret_cast<void*>(p.addr())), host::recordSize<host::IDProperty>());
  }
  const std::string first = cap.takeConsole();
  EXPECT_THAT(first, HasSubstr("idpω是 Ψ0   0 "));
  EXPECT_THAT(first, HasSubstr("Attempt to free Ψ0 pointer\n"));
  EXPECT_THAT(first, HasSubstr("创建了属性   0      \n"));
  // The log holds the name converted to the console's OEM code page, so the expected text goes
  // through the same conversion.
  EXPECT_EQ(logText(), "未知寄主  属性->" + sOemFromUtf8(reinterpret_cast<const char*>(u8"ip属性")) + "\n");

  // The 5 tells the existing property from a new one, which would start at 0. The second call
  // prints it, leaves the group at one member and adds no line to the log.
  prop.set(F::IDProperty::data_val, 5);
  scene::createTagProperty(host::idOf(o), logPath.c_str());
  EXPECT_EQ(group.get(F::IDProperty::len), 1);
  EXPECT_THAT(cap.takeConsole(), HasSubstr("创建了属性   5      \n"));
  EXPECT_EQ(count(logText(), "\n"), 1u);
}

TEST_F(IdProperties, CreatingJoinsAnExistingGroup) {
  if (hostMakesProperties()) GTEST_SKIP() << "the host makes the property from 5.0 on";
  const auto o = add(u8"o");
  const hostbuild::IdProps props(arena, o);
  props.addInt(u8"LL", 3);
  scene::createTagProperty(host::idOf(o), logPath.c_str());
  const host::ListBase members = props.ref().get(F::IDProperty::data_group);
  const Prop created(members.last);
  // The group came from the fixture's helper, so only the created property is a host block to be
  // freed.
  made = {created};
  EXPECT_NE(members.first, members.last);
  // The new member is appended: its prev points at the member that was there before.
  EXPECT_EQ(created.get(F::IDProperty::prev), members.first);
  EXPECT_EQ(created.get(F::IDProperty::flag), 0);  // only a new group marks
  EXPECT_EQ(props.ref().get(F::IDProperty::len), 2);
}

TEST_F(IdProperties, HostRoutines) {
  const Prop group = scene::IDP_New(host::IdPropType::Group, {}, "g");
  const std::string longName(80, 'n');
  const Prop named = scene::IDP_New(host::IdPropType::Float, {.f = 2.5f}, longName.c_str());
  const Prop twin = scene::IDP_New(host::IdPropType::Int, {.i = 1}, longName.c_str());
  const Prop array = scene::IDP_New(host::IdPropType::Array, {.array = {3, host::IdPropType::Float}}, "v");
  const Prop text = scene::IDP_New(host::IdPropType::String, {.string = "abc"}, "s");
  made = {group, named, twin, array, text};
  // Names are cut to 63 bytes, which leaves one for the terminator. The two 80-byte names thus
  // become the same name, and the group takes only the first of them.
  EXPECT_EQ(std::string(named.ptr(F::IDProperty::name)), std::string(63, 'n'));
  EXPECT_TRUE(scene::IDP_AddToGroup(group, named));
  EXPECT_FALSE(scene::IDP_AddToGroup(group, twin));  // the same name, cut alike
  EXPECT_EQ(scene::IDP_GetPropertyFromGroup(group, std::string(63, 'n').c_str()), named);
  EXPECT_EQ(group.get(F::IDProperty::len), 1);
  EXPECT_EQ(array.get(F::IDProperty::len), 3);
  const auto arrayData = reinterpret_cast<void*>(array.get(F::IDProperty::data_pointer));
  // Three floats of four bytes each.
  EXPECT_EQ(host::blockLength(arrayData), 12u);
  // Freeing a property's record does not free the data it points to, so array and text data are
  // released here by hand.
  host::freeBlock(arrayData);
  const auto textData = reinterpret_cast<char*>(text.get(F::IDProperty::data_pointer));
  EXPECT_STREQ(textData, "abc");
  // The length of a string property includes its terminator: three letters and one.
  EXPECT_EQ(text.get(F::IDProperty::len), 4);
  host::freeBlock(textData);

  testing::internal::CaptureStderr();
  // named is a float property and cannot hold members; the refusal gives false and names the
  // failed condition on stderr.
  EXPECT_FALSE(scene::IDP_AddToGroup(named, twin));  // no group: refused
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("IDP_AddToGroup(), at 'coll->type == IDP_GROUP'\n"));
}

// The tag and user count of a data block before a property refers to it, and after.
struct UserCase {
  std::int32_t tag;
  std::int32_t us;
  std::int32_t tagAfter;
  std::int32_t usAfter;
};

TEST_F(IdProperties, DataBlockPropertiesCountAUser) {
  constexpr std::int32_t kExtra = host::kTagExtraUser;
  constexpr std::int32_t kSet = host::kTagExtraUserSet;
  // Usually the count goes up by one. In the third row the extra user has already been counted, so
  // the property takes it over: the set mark is cleared and the count stays 2. The mark alone, in
  // the last row, does not have this effect, and 0 becomes 1.
  const UserCase cases[] = {{0, 1, 0, 2}, {kExtra, 1, kExtra, 2}, {kExtra | kSet, 2, kExtra, 2}, {kSet, 0, kSet, 1}};
  for (const auto& c : cases) {
    const auto id = host::idOf(add(u8"user"));
    id.set(F::ID::tag, c.tag);
    id.set(F::ID::us, c.us);
    const Prop prop = scene::IDP_New(host::IdPropType::Id, {.id = id.addr()}, "ref");
    EXPECT_EQ(prop.get(F::IDProperty::data_pointer), id.addr());
    EXPECT_EQ(id.get(F::ID::tag), c.tagAfter);
    EXPECT_EQ(id.get(F::ID::us), c.usAfter);
    // Freed inside the loop because these properties are not entered in made.
    host::freeBlock(reinterpret_cast<void*>(prop.addr()));
  }
}

TEST_F(IdProperties, StoredNameIsCutToItsBuffer) {
  EXPECT_EQ(GetNameS(nullptr), 0);
  char out[scene::kStoredNameBytes + 8];
  // The filler shows how far the copy writes: for an empty name only the terminator, so the second
  // byte is still x.
  std::memset(out, 'x', sizeof out);
  SetNameS("");
  EXPECT_EQ(GetNameS(out), 0);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(out[1], 'x');

  // Setting returns the number of bytes stored, fetching the last byte of the name, or 0 when
  // there is none.
  EXPECT_EQ(SetNameS("Cube"), 4);
  EXPECT_EQ(GetNameS(out), 'e');
  EXPECT_STREQ(out, "Cube");

  scene::StoredName name;
  // The buffer keeps 255 bytes and a terminator, so 300 are cut to 255.
  EXPECT_EQ(scene::storeName(name, std::string(300, 'a').c_str()), 255);
  // A character the cut would split is left out whole.
  const std::string wide = std::string(254, 'a') + reinterpret_cast<const char*>(u8"名");
  // The character takes three bytes: 254 + 3 = 257 does not fit and it is dropped whole, while 252
  // + 3 = 255 below just fits.
  EXPECT_EQ(scene::storeName(name, wide.c_str()), 254);
  const std::string fits = std::string(252, 'a') + reinterpret_cast<const char*>(u8"名");
  EXPECT_EQ(scene::storeName(name, fits.c_str()), 255);
}

// A string property's text is read within IDProperty.len, so a text without
// a terminator there is refused rather than read on; and 卩属性 reads a name
// within a member name's room.
TEST_F(IdProperties, TextsAreReadWithinTheirLength) {
  hostbuild::IdProps group(arena, add(u8"holder"));
  const Prop text = group.addString(u8"sp权seg", u8"Group");
  // len is what the property claims and may differ from the bytes really there; read is the
  // expected text, or null for a refusal.
  struct Case {
    std::string bytes;
    int len;
    const char* read;
  };
  const Case cases[] = {
      {std::string("Group\0", 6), 6, "Group"},
      {"Group", 5, nullptr},               // no terminator within the length
      {std::string("Gr\0", 3), 3, "Gr"},
      {"Group", 0, nullptr},
      {std::string("Group\0", 6), 4, nullptr},  // the terminator lies beyond
  };
  for (const Case& c : cases) {
    // The block is exactly as long as the text, so reading on past a missing terminator would hit
    // the guard and end the test at once.
    GuardedMemory data(c.bytes.size());
    std::memcpy(data.data(), c.bytes.data(), c.bytes.size());
    text.set(F::IDProperty::data_pointer, reinterpret_cast<host::addr_t>(data.data()));
    text.set(F::IDProperty::len, c.len);
    const char* read = idpText(text);
    if (c.read == nullptr) {
      EXPECT_EQ(read, nullptr) << c.len;
    } else {
      EXPECT_STREQ(read, c.read);
    }
  }
  // The guarded blocks are gone after the loop, so the property must not keep the address of the
  // last one.
  text.set(F::IDProperty::data_pointer, host::addr_t{0});

  host::addr_t groupSlot = group.ref().addr();
  // 64 bytes without a terminator, a full name's room. The lookup has to give up at its end and
  // report no match.
  GuardedMemory name(64, 's');
  EXPECT_EQ(卩属性(name.bytes(), reinterpret_cast<std::uint64_t>(&groupSlot)), 0);
  EXPECT_EQ(卩属性(SL_U8("sp权seg"), reinterpret_cast<std::uint64_t>(&groupSlot)), 1);
}

// The add-on hands GetNameS an object name's room: 63 bytes and a terminator,
// here against a no-access page. Longer stored names are cut there, before a
// character the cut would split.
TEST_F(IdProperties, FetchedNameFitsAnObjectNamesRoom) {
  const std::string name = reinterpret_cast<const char*>(u8"名");
  struct Case {
    std::string stored;
    std::string fetched;
    int last;
  };
  // The character has three bytes: after 60 letters it ends at byte 63 and stays, after 61 or 62
  // it would pass the limit and is left out. Then the last byte is the letter before it.
  const Case cases[] = {
      {std::string(63, 'a'), std::string(63, 'a'), 'a'},
      {std::string(64, 'b'), std::string(63, 'b'), 'b'},
      {std::string(255, 'c'), std::string(63, 'c'), 'c'},
      {std::string(60, 'd') + name, std::string(60, 'd') + name, 0x8D},  // 63 bytes: fits
      {std::string(61, 'e') + name, std::string(61, 'e'), 'e'},          // 名 would end at byte 64
      {std::string(62, 'f') + name + "g", std::string(62, 'f'), 'f'},
  };
  for (const Case& c : cases) {
    GuardedMemory out(scene::kCopiedNameBytes);
    SetNameS(c.stored.c_str());
    EXPECT_EQ(GetNameS(out.bytes()), c.last) << c.stored;
    EXPECT_EQ(std::string(out.bytes()), c.fetched);
  }
}
}  // namespace
}  // namespace sl::test
