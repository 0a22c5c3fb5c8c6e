#include "scene/id_property_checks.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "host/block_allocator.h"

namespace sl::scene {
namespace F = host::fields;
using host::addr_t;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/prop/ZOZA_prop";
constexpr std::size_t kMaxNameBytes = 512;
constexpr std::int16_t kCreatedFlags = host::kIdPropOverridable | host::kIdPropGhost;

// One line per created property; a log that does not open is skipped.
void logCreated(const char* logPath, const char* nameU8) {
  std::FILE* log = std::fopen(logPath, "a");
  if (log == nullptr) return;
  std::fprintf(log, "%s  属性->%s\n", "未知寄主", sOemFromUtf8(nameU8).c_str());
  std::fclose(log);
}

void markCreated(Ref<host::IDProperty> prop) {
  prop.set(F::IDProperty::flag, static_cast<std::int16_t>(prop.get(F::IDProperty::flag) | kCreatedFlags));
}

void freeProperty(Ref<host::IDProperty> prop) { host::freeBlock(reinterpret_cast<void*>(prop.addr())); }

}  // namespace

const char* debugLogPath() {
#if defined(_WIN32)
  return "B:\\debug_ZOZA.txt";
#else
  return P_tmpdir "/debug_ZOZA.txt";
#endif
}

std::int32_t useCheckFlag(Ref<host::Scene> scene, CheckFlag use, const SourceLocation& at) {
  std::int32_t* value = idpInt(u"ip属性检测s", topLevelSlot(scene), at);
  if (*value < 0) return -1;
  switch (use) {
    case CheckFlag::set:
      if (*value != 1) *value = 1;
      return 1;
    case CheckFlag::clear:
      if (*value != 0) *value = 0;
      return 1;
    case CheckFlag::read:
      break;
  }
  return *value;
}

std::int32_t groupHoldsName(const char* name, PropertySlot slot) {
  if (*slot == 0) {
    consolef("★★★ 卩属性  idp 二二 Ψ0 %d  要找的字= %s\n", 0, name);
    return 0;
  }
  // Read within a member name's room: a longer name names no member.
  const std::size_t length = strnlen(name, 64);
  if (length >= 64) return 0;
  bool found = false;
  host::forEachInList<host::IDProperty>(Ref<host::IDProperty>(*slot).get(F::IDProperty::data_group),
                                        [&](Ref<host::IDProperty> member) {
                                          const char* own = member.ptr(F::IDProperty::name);
                                          found = own[0] == name[0] && std::memcmp(own, name, length + 1) == 0;
                                          return !found;
                                        });
  return found ? 1 : 0;
}

Ref<host::IDProperty> idpAddIfMissing(const char* nameU8, addr_t* slot, bool create, IdPropType type,
                                      const char* logPath) {
  if (std::strlen(nameU8) >= kMaxNameBytes) {
    SL_REPORT(SL_U8("idpAddIfMissing"), "__", "◆", "strlen(name) ＜ 512");
    return {};
  }
  Ref<host::IDProperty> found;
  if (*slot != 0) found = idp巜s_(nameU8, slot, SL_HERE(SL_U8("idpAddIfMissing")));
  if (found || !create) return found;
  // From 5.0 on a group keeps a map of its members by name beside their
  // list, which only the host builds: there the add-on makes the property.
  if (F::IDProperty::data_children_map.present()) {
    SL_REPORT(SL_U8("idpAddIfMissing"), "__", "◆", "IDPropertyData.children_map");
    return {};
  }
  consolef("idpω是 Ψ0   %d ", 0);
  IdpTemplate value;
  if (type == IdPropType::Array) value.array = {3, IdPropType::Float};
  const auto prop = IDP_New(type, value, nameU8);
  if (!prop) return prop;
  logCreated(logPath, nameU8);
  if (*slot == 0) {
    host::freeBlock(nullptr);  // the host's free of the empty slot, which only reports
    const auto group = IDP_New(IdPropType::Group, {}, "goup1");
    if (!group) {
      freeProperty(prop);
      return {};
    }
    *slot = group.addr();
    markCreated(group);
    markCreated(prop);
  }
  if (!IDP_AddToGroup(Ref<host::IDProperty>(*slot), prop)) {
    // Refused by the group: it is nobody's, so it goes again.
    freeProperty(prop);
    return {};
  }
  return prop;
}

void createTagProperty(Ref<host::ID> block, const char* logPath) {
  auto* slot = reinterpret_cast<addr_t*>(block.fieldAddr(F::ID::properties));
  idp巜s_(SL_U8("LL"), slot, SL_HERE(SL_U8("ΔΔ创建字典属性")));
  idp巜s_(SL_U8("iVelmor"), slot, SL_HERE(SL_U8("ΔΔ创建字典属性")));
  const auto prop = idpAddIfMissing(SL_U8("ip属性"), slot, true, IdPropType::Int, logPath);
  if (prop) consolef("创建了属性   %d      \n", prop.get(F::IDProperty::data_val));
}

}  // namespace sl::scene
