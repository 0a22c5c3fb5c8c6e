#include "scene/id_property_routines.h"

#include <cstring>

#include "host/block_allocator.h"
#include "scene/scene_lists.h"

namespace sl::scene {
namespace F = host::fields;
using host::addr_t;

namespace {

constexpr char kPropSource[] = "BlenderLib/prop/ZOZA_prop";
constexpr char kIdSource[] = "BlenderLib/prop/ZOZA_id";
constexpr std::size_t kMaxNameBytes = 64;
// What the host allocates for an empty string.
constexpr std::int32_t kNullStringAlloc = 64;

Ref<host::IDProperty> newRecord(const char* label) {
  return Ref<host::IDProperty>(host::callocBlock(host::recordSize<host::IDProperty>(), label));
}

// The element size of an array of type, 0 for types arrays do not hold.
std::size_t arrayElementSize(IdPropType type) {
  switch (type) {
    case IdPropType::Int:
    case IdPropType::Float:
      return 4;
    case IdPropType::Double:
      return 8;
    case IdPropType::Group:
      return sizeof(host::ListBase);
    default:
      return 0;
  }
}

Ref<host::IDProperty> newArray(const IdpTemplate& value) {
  const std::size_t element = arrayElementSize(value.array.type);
  if (element == 0) return {};
  const auto prop = newRecord("IDProperty array");
  if (!prop) return prop;
  prop.set(F::IDProperty::subtype, static_cast<char>(value.array.type));
  const std::int32_t len = value.array.len > 0 ? value.array.len : 0;
  if (len > 0) {
    void* data = host::callocBlock(element * static_cast<std::size_t>(len), "id property array");
    if (data == nullptr) {
      host::freeBlock(reinterpret_cast<void*>(prop.addr()));
      return {};
    }
    prop.set(F::IDProperty::data_pointer, reinterpret_cast<addr_t>(data));
  }
  prop.set(F::IDProperty::len, len);
  prop.set(F::IDProperty::totallen, len);
  return prop;
}

// A UTF-8 string: the text and its terminator, or an empty text in the
// host's default room.
Ref<host::IDProperty> newString(const char* text) {
  const auto prop = newRecord("IDProperty string");
  if (!prop) return prop;
  const bool empty = text == nullptr || text[0] == '\0';
  const auto len = empty ? 1 : static_cast<std::int32_t>(std::strlen(text) + 1);
  const std::int32_t room = empty ? kNullStringAlloc : len;
  auto* data = static_cast<char*>(host::callocBlock(static_cast<std::size_t>(room), "id property string"));
  if (data == nullptr) {
    host::freeBlock(reinterpret_cast<void*>(prop.addr()));
    return {};
  }
  if (!empty) std::memcpy(data, text, static_cast<std::size_t>(len));
  prop.set(F::IDProperty::data_pointer, reinterpret_cast<addr_t>(data));
  prop.set(F::IDProperty::len, len);
  prop.set(F::IDProperty::totallen, room);
  return prop;
}

bool isGroup(Ref<host::IDProperty> prop) { return prop.get(F::IDProperty::type) == static_cast<char>(IdPropType::Group); }

}  // namespace

Ref<host::IDProperty> IDP_New(IdPropType type, const IdpTemplate& value, const char* name) {
  Ref<host::IDProperty> prop;
  switch (type) {
    case IdPropType::Int:
      prop = newRecord("IDProperty int");
      if (prop) prop.set(F::IDProperty::data_val, value.i);
      break;
    case IdPropType::Float:
      prop = newRecord("IDProperty float");
      if (prop) std::memcpy(reinterpret_cast<void*>(prop.fieldAddr(F::IDProperty::data_val)), &value.f, sizeof(float));
      break;
    case IdPropType::Array:
      prop = newArray(value);
      break;
    case IdPropType::String:
      prop = newString(value.string);
      break;
    case IdPropType::Group:
      prop = newRecord("IDProperty coll");
      break;
    case IdPropType::Id:
      prop = newRecord("IDProperty datablock");
      if (prop) {
        prop.set(F::IDProperty::data_pointer, value.id);
        id_us_plus_no_lib(Ref<host::ID>(value.id));
      }
      break;
    default:
      prop = newRecord("IDProperty array");
      break;
  }
  if (!prop) return prop;
  prop.set(F::IDProperty::type, static_cast<char>(type));
  char* own = prop.ptr(F::IDProperty::name);
  if (name != nullptr) std::strncpy(own, name, kMaxNameBytes - 1);
  own[kMaxNameBytes - 1] = '\0';
  return prop;
}

Ref<host::IDProperty> IDP_GetPropertyFromGroup(Ref<host::IDProperty> group, const char* name) {
  if (!isGroup(group)) {
    printHostAssertion(kPropSource, __LINE__, "IDP_GetPropertyFromGroup", "prop->type == IDP_GROUP");
    return {};
  }
  Ref<host::IDProperty> found;
  host::forEachInList<host::IDProperty>(group.get(F::IDProperty::data_group), [&](Ref<host::IDProperty> member) {
    if (std::strncmp(member.ptr(F::IDProperty::name), name, kMaxNameBytes) != 0) return true;
    found = member;
    return false;
  });
  return found;
}

bool IDP_AddToGroup(Ref<host::IDProperty> group, Ref<host::IDProperty> prop) {
  // A member list of a property that is no group would never be freed by the
  // host: the property is refused rather than lost there.
  if (!isGroup(group)) {
    printHostAssertion(kPropSource, __LINE__, "IDP_AddToGroup", "coll->type == IDP_GROUP");
    return false;
  }
  if (IDP_GetPropertyFromGroup(group, prop.ptr(F::IDProperty::name))) return false;
  group.set(F::IDProperty::len, group.get(F::IDProperty::len) + 1);
  host::ListBase members = group.get(F::IDProperty::data_group);
  prop.set(F::IDProperty::next, addr_t{0});
  prop.set(F::IDProperty::prev, members.last);
  if (members.last != 0) {
    Ref<host::IDProperty>(members.last).set(F::IDProperty::next, prop.addr());
  } else {
    members.first = prop.addr();
  }
  members.last = prop.addr();
  group.set(F::IDProperty::data_group, members);
  return true;
}

void id_us_plus_no_lib(Ref<host::ID> id) {
  if (!id) return;
  const std::int32_t tag = id.get(F::ID::tag);
  const std::int32_t users = id.get(F::ID::us);
  if ((tag & host::kTagExtraUser) && (tag & host::kTagExtraUserSet)) {
    if (users < 1) printHostAssertion(kIdSource, __LINE__, "id_us_plus_no_lib", "id->us >= 1");
    // The extra user was counted already: it only stops being marked so.
    id.set(F::ID::tag, tag & ~host::kTagExtraUserSet);
  } else {
    if (users < 0) printHostAssertion(kIdSource, __LINE__, "id_us_plus_no_lib", "id->us >= 0");
    id.set(F::ID::us, users + 1);
  }
}

}  // namespace sl::scene
