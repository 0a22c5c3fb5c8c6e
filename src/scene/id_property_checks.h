// The add-on's direct uses of ID properties: the scene's check flag, the
// presence of a name in a group, and an int property made where missing.
#pragma once

#include <cstdint>

#include "runtime/settings.h"
#include "scene/id_property_routines.h"

namespace sl::scene {

// The scene's check flag "ip属性检测s": set to 1, cleared to 0, or read.
enum class CheckFlag { set, clear, read };
// -1 when the flag is negative or missing; 1 after a set or clear; the value
// for a read.
std::int32_t useCheckFlag(Ref<host::Scene> scene, CheckFlag use, const SourceLocation& at);

// 卩属性: 1 when the group in slot has a member named name.
std::int32_t groupHoldsName(const char* name, PropertySlot slot);

// The property named nameU8 in the group of slot; when missing and create is
// set, a new one of type (a group "goup1" is made in the slot first when the
// slot holds none), with a line appended to the log at logPath.
Ref<host::IDProperty> idpAddIfMissing(const char* nameU8, host::addr_t* slot, bool create, IdPropType type,
                                      const char* logPath);

// ΔΔ创建字典属性 on a data-block: "ip属性" made where missing.
void createTagProperty(Ref<host::ID> block, const char* logPath);

// Where the creation log goes: the platform's usual place for it.
const char* debugLogPath();

}  // namespace sl::scene
