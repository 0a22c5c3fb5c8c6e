/*
 * Finds the group "pp毛发o" once, on construction, and looks up each setting in it by name on
 * demand.
 */
#include "hair/boundary/host_settings.h"

#include "runtime/settings.h"

namespace sl::hair {
namespace {

// Lookups whose absence the caller reports itself.
constexpr SourceLocation kQuiet{-1, nullptr, nullptr};

}  // namespace

HostSettings::HostSettings(host::Ref<host::Object> holder)
    : group_(holder ? idpGroupFind(u"pp毛发o", topLevelSlot(holder), kQuiet).addr() : 0) {}

// The result points into the property itself, so a write through it changes the host's value; null
// when the setting is missing.
std::int32_t* HostSettings::findInt(const char16_t* name) const {
  const host::Ref<host::IDProperty> prop = idpGroupFind(name, &group_, kQuiet);
  return prop ? reinterpret_cast<std::int32_t*>(prop.fieldAddr(host::fields::IDProperty::data_val)) : nullptr;
}

float* HostSettings::findFloat(const char16_t* name) const {
  // The same storage read as a float: the bits are reinterpreted, not converted.
  return reinterpret_cast<float*>(findInt(name));
}

const char* HostSettings::findText(const char16_t* name, const SourceLocation& at) const {
  return idpText(idpGroupFind(name, &group_, at));
}

bool HostSettings::has(const char16_t* name) const { return bool(idpGroupFind(name, &group_, kQuiet)); }

}  // namespace sl::hair
