// The add-on's settings: ID properties found by name in a group, read and
// written in place. Lookups take a slot that holds the group's address (for
// the top level, the data-block's ID.properties field). A missing int or float
// reads -999 from a process-wide fallback cell.
#pragma once

#include <cstdint>

#include "host/records.h"
#include "runtime/source_location.h"

namespace sl {

using PropertySlot = const host::addr_t*;

host::Ref<host::IDProperty> idpGroupFind(const char16_t* name, PropertySlot slot, const SourceLocation& at);
std::int32_t* idpInt(const char16_t* name, PropertySlot slot, const SourceLocation& at);
float* idpFloat(const char16_t* name, PropertySlot slot);
const char* idpString(const char16_t* name, PropertySlot slot, const SourceLocation& at);
// The text of a string property: its data read within IDProperty.len (the
// host counts the terminator), or null when it has no data or no terminator
// within that length.
const char* idpText(host::Ref<host::IDProperty> prop);
// The same search for a UTF-8 name; reports a missing group.
host::Ref<host::IDProperty> idp巜s_(const char* name, PropertySlot slot, const SourceLocation& at);

// The slot of a data-block's top-level properties that the add-ons register
// and the library reads: apart from the user's own from 5.0 on.
template <class Rec>
PropertySlot topLevelSlot(host::Ref<Rec> block) {
  namespace F = host::fields;
  const host::Ref<host::ID> id = host::idOf(block);
  return reinterpret_cast<PropertySlot>(F::ID::system_properties.present() ? id.fieldAddr(F::ID::system_properties)
                                                                           : id.fieldAddr(F::ID::properties));
}

}  // namespace sl
