// The host's own ID property routines, with the host's behaviour, so that
// what the library creates is what the host would have made and can free:
// every record comes from the host-compatible block allocator.
#pragma once

#include <cstdint>

#include "host/host_values.h"
#include "host/records.h"

namespace sl::scene {

using host::IdPropType;
using host::Ref;

// The value a property is made with (the host's IDPropertyTemplate).
struct IdpTemplate {
  std::int32_t i = 0;
  float f = 0.0f;
  struct ArrayOf {
    std::int32_t len = 0;
    IdPropType type = IdPropType::Float;
  } array{};
  const char* string = nullptr;  // UTF-8, terminated
  host::addr_t id = 0;           // a data-block
};

// IDP_New: a zero-filled property of type named name (cut at 63 bytes), with
// its value; null for an array of a type the host does not make.
Ref<host::IDProperty> IDP_New(IdPropType type, const IdpTemplate& value, const char* name);
// IDP_AddToGroup: appends prop to group unless a member has its name.
bool IDP_AddToGroup(Ref<host::IDProperty> group, Ref<host::IDProperty> prop);
// IDP_GetPropertyFromGroup: the member of that name, or null.
Ref<host::IDProperty> IDP_GetPropertyFromGroup(Ref<host::IDProperty> group, const char* name);
// id_us_plus_no_lib: one user more, or the extra user marked as counted.
void id_us_plus_no_lib(Ref<host::ID> id);

}  // namespace sl::scene
